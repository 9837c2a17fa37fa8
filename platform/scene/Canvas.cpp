#include "platform/scene/Canvas.h"

#include <algorithm>
#include <cmath>

namespace platform {

Vec2 Canvas::LandscapeFor(float windowWidth, float windowHeight) {
    constexpr float kHeight = 1080.0f;
    // Wide enough for the board and the column beside it, never absurdly wide: a strip of
    // a window keeps its room and shows the layout letterboxed.
    const float aspect = windowHeight > 0.0f && std::isfinite(windowWidth / windowHeight)
                             ? std::clamp(windowWidth / windowHeight, kMinAspect, 3.0f)
                             : 16.0f / 9.0f;
    return {std::round(kHeight * aspect), kHeight};
}

}  // namespace platform
