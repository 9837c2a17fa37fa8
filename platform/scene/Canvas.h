#pragma once

#include "platform/scene/Math.h"

namespace platform {

// The UI canvas in reference units: world = canvas units, origin at the centre, y up.
// The window shows it letterboxed at a uniform scale.
inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;
inline constexpr Vec2 kCanvasSize{kCanvasWidth, kCanvasHeight};

// The canvas this run shows: the portrait reference canvas, or a landscape one as wide as
// a wide window's shape at 1080 units high. Chosen once before the first scene is built.
class Canvas {
public:
    static Vec2 Size() { return size_; }
    static bool Landscape() { return size_.x > size_.y; }
    static void SetSize(Vec2 size) { size_ = size; }
    // Windows at least this much wider than tall get the landscape layout; squarer ones
    // keep the portrait canvas, its background reaching the window's edges.
    static constexpr float kMinAspect = 1.5f;
    // The landscape canvas for a window of that shape.
    static Vec2 LandscapeFor(float windowWidth, float windowHeight);

private:
    static inline Vec2 size_ = kCanvasSize;
};

}  // namespace platform
