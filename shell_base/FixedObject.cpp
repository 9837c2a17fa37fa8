/*
 * Turns the scene's flags and canvas into the shared board measures. Awake settles the side first,
 * then checks the canvas, then computes the cell size from both. The results live in BoardLayout's
 * statics, where BoundSize::Start reads them, so they must be written before it runs.
 */
#include "shell_base/FixedObject.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/system/Log.h"
#include "shell_base/BoardLayout.h"

namespace plinkora {
namespace {

constexpr float kTrayScale = 0.5f;
constexpr int kSmallestCell = 50;
// Far beyond any screen; keeps the truncations below well inside an int.
constexpr float kLargestCanvas = 1.0e6f;

bool Usable(float side) {
    return std::isfinite(side) && side >= 0.0f && side <= kLargestCanvas;
}

}  // namespace

// With 1085 × 1922 and n = 8, a = 976 and b = 1537, so S = min(122, 96) = 96.
float FixedObject::CellSize(float width, float height, int n) {
    if (n <= 0) return 0.0f;
    const int a = static_cast<int>(width * 0.9f);
    const int b = static_cast<int>(height * 0.8f);
    const int c = std::min(a / n, b / (2 * n));
    return static_cast<float>(std::max(kSmallestCell, c));
}

// With 1922 × 1082 and n = 8, b = 865 and room = 942, so S = min(108, 117) = 108.
float FixedObject::LandscapeCellSize(float width, float height, int n) {
    if (n <= 0) return 0.0f;
    const int b = static_cast<int>(height * 0.8f);
    const int room = static_cast<int>(width) - kSideColumn;
    return static_cast<float>(std::max(kSmallestCell, std::min(b / n, room / n)));
}

void FixedObject::Awake() {
    if (Block10x10) {
        BoardLayout::side = 10;
        BoardLayout::trayScale = kTrayScale;
    } else if (Block8x8) {
        BoardLayout::side = 8;
        BoardLayout::trayScale = kTrayScale;
    }
    // With neither flag set, the side already in BoardLayout stays in force.
    const int n = BoardLayout::side;
    if (n <= 0) {
        // Dividing by an unset board side would crash; leave the cell size as it is.
        platform::Log::Error("FixedObject: no board size flag is set and none is known yet");
        return;
    }
    platform::Vec2 canvas = CanvasGame;
    if (!Usable(canvas.x) || !Usable(canvas.y)) {
        platform::Log::Warning("FixedObject: unusable canvas size " + std::to_string(canvas.x) +
                               " x " + std::to_string(canvas.y) + "; using the reference canvas");
        canvas = platform::kCanvasSize;
    }
    BoardLayout::cellSize =
        Landscape ? LandscapeCellSize(canvas.x, canvas.y, n) : CellSize(canvas.x, canvas.y, n);
}

}  // namespace plinkora
