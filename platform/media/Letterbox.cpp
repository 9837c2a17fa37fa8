#include "platform/media/Letterbox.h"

#include <algorithm>
#include <cmath>
#include <numeric>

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

Vec2 Letterbox::WindowExtent(PixelSize window) const {
    if (window.width <= 0 || window.height <= 0 || !(scale > 0)) return canvas;
    // The offsets are whole pixels, so the room may differ by one between the two sides.
    const float roomX = std::max(offsetX, window.width - offsetX - Width());
    const float roomY = std::max(offsetY, window.height - offsetY - Height());
    return {canvas.x + 2 * std::max(roomX, 0.0f) / scale,
            canvas.y + 2 * std::max(roomY, 0.0f) / scale};
}

PixelSize Letterbox::FitWindow(Vec2 canvas, PixelSize usable, float fraction) {
    const float minScale = 0.25f;
    float scale = minScale;
    if (usable.width > 0 && usable.height > 0) {
        scale = std::min(usable.width / canvas.x, usable.height / canvas.y) * fraction;
        scale = std::max(scale, minScale);
    }
    // Whole steps of the canvas's own ratio (9 x 16 for 1080 x 1920), so the window has
    // exactly its shape and shows no bars at all.
    const int cw = std::max(1, static_cast<int>(std::lround(canvas.x)));
    const int ch = std::max(1, static_cast<int>(std::lround(canvas.y)));
    const int unitW = cw / std::gcd(cw, ch);
    const int unitH = ch / std::gcd(cw, ch);
    const int minSteps = static_cast<int>(std::ceil(ch * minScale / unitH));
    const int steps = std::max(minSteps, static_cast<int>(std::floor(ch * scale / unitH + 1e-3f)));
    return {unitW * steps, unitH * steps};
}

}  // namespace platform
