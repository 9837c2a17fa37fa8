#pragma once

#include <string_view>

#include "platform/web/StbTextRasterizer.h"
#include "platform/widgets/TextMetrics.h"

namespace platform {

// Text measured as the page draws it, through its stb_truetype rasteriser: the widest line's
// width and the font's height plus a line skip per further line, as the desktop's measure
// gives them, so texts break their lines in the page where they break in the window.
class StbTextMetrics final : public TextMetrics {
public:
    // text is not owned and outlives this.
    explicit StbTextMetrics(StbTextRasterizer& text) : text_(text) {}

    Vec2 Measure(std::string_view text, int pixelSize, bool bold) override;

private:
    StbTextRasterizer& text_;
};

}  // namespace platform
