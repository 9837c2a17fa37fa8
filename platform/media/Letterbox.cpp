#include "platform/media/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

Letterbox Letterbox::Fit(Vec2 canvas, PixelSize window) {
    Letterbox box;
    box.canvas = canvas;
    if (window.width <= 0 || window.height <= 0 || canvas.x <= 0 || canvas.y <= 0) return box;
    box.scale = std::min(window.width / canvas.x, window.height / canvas.y);
    box.offsetX = std::round((window.width - canvas.x * box.scale) * 0.5f);
    box.offsetY = std::round((window.height - canvas.y * box.scale) * 0.5f);
    return box;
}

PixelSize Letterbox::FitWindow(Vec2 canvas, PixelSize usable, float fraction) {
    const float minScale = 0.25f;
    float scale = minScale;
    if (usable.width > 0 && usable.height > 0) {
        scale = std::min(usable.width / canvas.x, usable.height / canvas.y) * fraction;
        scale = std::max(scale, minScale);
    }
    return {static_cast<int>(std::lround(canvas.x * scale)),
            static_cast<int>(std::lround(canvas.y * scale))};
}

}  // namespace platform
