#pragma once

#include <optional>
#include <string_view>

#include "platform/scene/DrawList.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/TextMetrics.h"

namespace platform {

// The font back end: draws a text into pixels for the renderer, and measures it as drawn
// (TextMetrics), from the same fonts, so that a line broken to fit its box fits it on
// screen. SDL_ttf on the desktop.
class TextRasteriser : public TextMetrics {
public:
    // The largest pixel size drawn or measured.
    static constexpr int kMaxPixelSize = 512;

    // The text in white on transparent (0xRRGGBBAA pixels, the alpha the glyphs' coverage),
    // at pixelSize; lines broken at '\n' are laid out under each other with the alignment.
    // Nullopt (after a log line) when it cannot be drawn.
    virtual std::optional<Pixmap> Rasterise(std::string_view text, int pixelSize, bool bold,
                                            TextAlign align) = 0;
};

}  // namespace platform
