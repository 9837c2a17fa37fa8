#pragma once

#include "platform/Math.h"

namespace platform {

// The UI canvas in reference units: world = canvas units, origin at the centre, y up.
// The window shows it letterboxed at a uniform scale.
inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;
inline constexpr Vec2 kCanvasSize{kCanvasWidth, kCanvasHeight};

}  // namespace platform
