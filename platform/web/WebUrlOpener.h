#pragma once

#include "platform/system/UrlOpener.h"

namespace platform {

// Opens a link in a new tab of the browser, with no way back into the game's page
// (noopener, noreferrer).
class WebUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

}  // namespace platform
