#pragma once

#include <string>

#include "platform/UrlOpener.h"

namespace platform {

// Hands checked URLs to the desktop (SDL_OpenURL: xdg-open on Linux).
class SdlUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

}  // namespace platform
