#pragma once

#include <string>
#include <string_view>

#include "platform/scene/DrawList.h"
#include "platform/scene/Math.h"

namespace platform {

class TextMetrics;

// Where a text lands in a window: the pixel size it is drawn at, its lines broken to fit
// its box, and the rectangle its ink covers, as the window's renderer lays it out.
class TextLayout {
public:
    // Text scales with the window, but never below a size whose capitals (0.73 em in
    // DejaVu Sans) stand 11 pixels tall, however small the window.
    static constexpr float kMinPixels = 16.0f;

    struct Rect {
        float xMin = 0;
        float yMin = 0;
        float xMax = 0;
        float yMax = 0;
    };

    // The whole pixel size a text of fontSize canvas units is drawn at, at scale window
    // pixels per canvas unit; 0 when it is not drawn at all.
    static int PixelSize(float fontSize, float scale);

    // text with its lines broken at spaces so that each fits width canvas units when drawn
    // at pixelSize and scale; a word wider than the width keeps a line of its own. Explicit
    // '\n' breaks stay.
    static std::string Wrap(std::string_view text, float width, int pixelSize, float scale,
                            bool bold, TextMetrics& metrics);

    // The rectangle (canvas units, y up) covered by a drawn text item, placed by its
    // alignment inside its box and centred on it vertically; the box itself when nothing can
    // be measured.
    static Rect Ink(const DrawItem& item, float scale, TextMetrics* metrics);
    // How many lines a drawn text has.
    static int Lines(std::string_view text);
};

}  // namespace platform
