#pragma once

#include <string>

#include "platform/system/UrlOpener.h"

namespace platform {

// Hands checked URLs to the desktop (SDL_OpenURL: xdg-open on Linux). SDL says nothing when
// xdg-open is missing (its launcher runs in a child that fails alone), so the opener looks
// for it on PATH first and reports the link as not opened when there is none.
class SdlUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override;

    // Whether an executable named program is in one of PATH's folders.
    static bool OnPath(const std::string& program);
};

}  // namespace platform
