#pragma once

#include "engine/GameBoard.h"

namespace GameTessaroCore {

// Factories of the two constant boards the masks are built from.
class GameBoardConst {
public:
    // No cell set, counters 0, no masks.
    static GameBoard GET_T7_ZER(int size);
    // Only cell (0,0) set; single-cell masks are this board shifted.
    static GameBoard GET_T7_DOT(int size);
};

}  // namespace GameTessaroCore
