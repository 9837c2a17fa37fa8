#pragma once

#include <string_view>

#include "platform/scene/Math.h"

namespace platform {

// How wide and tall the font back end draws a text, in pixels, so that texts can be broken
// into lines that fit their boxes and checked against them. The app binds the font back
// end's measure (the same fonts the window draws with) as platform::Bound<TextMetrics>;
// with none bound nothing is measured.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // The pixel size of text, its lines broken at '\n', rasterised at pixelSize; {0, 0}
    // when it cannot be measured.
    virtual Vec2 Measure(std::string_view text, int pixelSize, bool bold) = 0;
};

}  // namespace platform
