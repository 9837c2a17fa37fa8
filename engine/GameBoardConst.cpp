/*
 * Makes the blank and single-cell boards, neither of which has had Init called.
 */
#include "engine/GameBoardConst.h"

namespace GameTessaroCore {

GameBoard GameBoardConst::GET_T7_ZER(int size) {
    return GameBoard(size);
}

GameBoard GameBoardConst::GET_T7_DOT(int size) {
    return GameBoard(0x8000000000000000ULL, 0, size);
}

}  // namespace GameTessaroCore
