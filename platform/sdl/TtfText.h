#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/widgets/TextRasteriser.h"

namespace platform {

// Text drawn and measured with SDL2_ttf and the DejaVu fonts, at the hinting the window
// draws with, so a measured line is as wide as the drawn one. Needs no window: headless runs
// measure too. A font that cannot be opened is logged once and neither draws nor measures.
class TtfText final : public TextRasteriser {
public:
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    TtfText();
    ~TtfText() override;
    TtfText(const TtfText&) = delete;
    TtfText& operator=(const TtfText&) = delete;

    Vec2 Measure(std::string_view text, int pixelSize, bool bold) override;
    // Empty text and a size outside 1..kMaxPixelSize draw nothing.
    std::optional<Pixmap> Rasterise(std::string_view text, int pixelSize, bool bold,
                                    TextAlign align) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
