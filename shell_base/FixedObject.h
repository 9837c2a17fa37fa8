#pragma once

#include "platform/scene/Canvas.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/Math.h"

namespace plinkora {

// The main scene's layout component: chooses the board side N from its two scene flags and
// computes the cell edge S from the game canvas, before any component of the scene starts.
// It writes N, S and the tray scale (0.5) into BoardLayout, which the board view and the tray
// read as SquareController::MaxSquare, PieceController::SizeOnePiecese and sizeScalePiecese.
class FixedObject : public platform::Cloneable<FixedObject> {
public:
    bool Block8x8 = false;
    bool Block10x10 = false;  // wins when both are set
    // Size (width, height) of the game canvas rectangle, in canvas units.
    platform::Vec2 CanvasGame = platform::kCanvasSize;
    // A wide window's layout: the board beside the tray fills most of the height.
    bool Landscape = false;

    void Awake() override;

    // S for a canvas of width × height and board side n, in single precision:
    // a = ⌊0.9 w⌋, b = ⌊0.8 h⌋, S = max(50, min(a / n, b / 2n)) with integer divisions.
    // 0 when n is not positive.
    static float CellSize(float width, float height, int n);
    // S for the landscape layout: N cells take 80 % of the canvas height, as long as the
    // column beside the board keeps room for the tray (kSideColumn units), never below 50.
    static constexpr int kSideColumn = 980;
    static float LandscapeCellSize(float width, float height, int n);
};

}  // namespace plinkora
