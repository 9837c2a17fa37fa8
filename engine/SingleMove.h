#pragma once

#include <cstdint>

#include "engine/GameBoard.h"

namespace GameTessaroCore {

// One letter placed once: the chosen anchor, its evaluation and the board after it (lines
// cleared). Anchor (0, 0), eval 0 and the searched board when nothing was chosen.
class SingleMove {
public:
    SingleMove(const GameBoard& field, char c);

    char patternCharacter;
    std::int32_t row = 0;
    std::int32_t column = 0;
    double eval = 0;
    GameBoard gameBoard;
};

}  // namespace GameTessaroCore
