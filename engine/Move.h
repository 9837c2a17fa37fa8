#pragma once

#include <array>

#include "engine/GameBoard.h"
#include "engine/Position.h"

namespace GameTessaroCore {

// Three letters placed in a given order: their anchors, the final evaluation and the board.
class Move {
public:
    // Takes the letters p[i0], p[i1], p[i2]; positions (-1, -1), eval 0, board f.
    Move(const std::array<char, 3>& p, int i0, int i1, int i2, const GameBoard& f);
    // eval 0 and no board.
    Move();

    Move Clone() const;
    // Move() holds no board until one is assigned.
    bool HasBoard() const { return gameBoard.size != 0; }

    double eval = 0;
    std::array<char, 3> pieceCharaters{};
    std::array<Position, 3> piecePositions{Position(-1, -1), Position(-1, -1), Position(-1, -1)};
    GameBoard gameBoard;
};

}  // namespace GameTessaroCore
