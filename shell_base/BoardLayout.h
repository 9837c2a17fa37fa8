#pragma once

namespace plinkora {

// The numbers the main scene's layout decides once per load and everything on the board
// and in the tray reads: the board side N, the cell edge S and the tray's scale. The board
// view and the tray piece expose them under their own names (SquareController::MaxSquare,
// PieceController::SizeOnePiecese, PieceController::sizeScalePiecese), which alias these, so
// the layout can write them without seeing either class.
struct BoardLayout {
    static inline int side = 0;
    static inline float cellSize = 0.0f;
    static inline float trayScale = 0.5f;
};

}  // namespace plinkora
