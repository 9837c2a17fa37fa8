#pragma once

#include <memory>
#include <string_view>

#include "platform/widgets/TextMetrics.h"

namespace platform {

// Text measured with SDL2_ttf and the window's fonts, at the hinting the window draws with,
// so a measured line is as wide as the drawn one. Needs no window: headless runs measure
// too. A font that cannot be opened is logged once and measures nothing.
class TtfTextMetrics final : public TextMetrics {
public:
    TtfTextMetrics();
    ~TtfTextMetrics() override;
    TtfTextMetrics(const TtfTextMetrics&) = delete;
    TtfTextMetrics& operator=(const TtfTextMetrics&) = delete;

    Vec2 Measure(std::string_view text, int pixelSize, bool bold) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
