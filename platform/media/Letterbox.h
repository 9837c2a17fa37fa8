#pragma once

#include "platform/scene/Math.h"

namespace platform {

struct PixelSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

// How the canvas (origin at its centre, y up) sits in a window of pixels (origin at the
// top-left, y down): one uniform scale, centred, with bars on the two spare sides.
struct Letterbox {
    static constexpr Vec2 kCanvas{1080.0f, 1920.0f};

    Vec2 canvas = kCanvas;
    float scale = 1.0f;    // window pixels per canvas unit
    float offsetX = 0.0f;  // pixels from the window's left edge to the canvas's
    float offsetY = 0.0f;  // pixels from the window's top edge to the canvas's

    // The largest centred fit; whole-pixel offsets keep the bars' edges crisp. An empty
    // window (minimised) keeps the canvas at scale 1 so conversions stay finite.
    static Letterbox Fit(Vec2 canvas, PixelSize window);

    // The window size of exactly the canvas's shape that fills at most `fraction` of the
    // usable screen in its tighter direction, never smaller than a quarter of the canvas.
    static PixelSize FitWindow(Vec2 canvas, PixelSize usable, float fraction);

    Vec2 CanvasToWindow(Vec2 point) const {
        return {offsetX + (point.x + canvas.x * 0.5f) * scale,
                offsetY + (canvas.y * 0.5f - point.y) * scale};
    }
    Vec2 WindowToCanvas(Vec2 pixels) const {
        return {(pixels.x - offsetX) / scale - canvas.x * 0.5f,
                canvas.y * 0.5f - (pixels.y - offsetY) / scale};
    }
    // The smallest rectangle centred on the canvas that covers the whole window, in canvas
    // units: the canvas plus the room beside it. The canvas itself for an empty window.
    Vec2 WindowExtent(PixelSize window) const;
    // The canvas's rectangle in window pixels.
    float Width() const { return canvas.x * scale; }
    float Height() const { return canvas.y * scale; }
};

}  // namespace platform
