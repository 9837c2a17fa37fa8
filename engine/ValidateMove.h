#pragma once

#include "engine/GameBoard.h"
#include "engine/Move.h"

namespace GameTessaroCore {

class ValidateMove {
public:
    // Whether replaying the move's three placements on a copy of the board gives its board.
    static bool IsvalidMove(const GameBoard& initedFiled, const Move& move);
};

}  // namespace GameTessaroCore
