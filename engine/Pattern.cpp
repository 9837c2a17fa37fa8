/*
 * Copies a piece's mask onto a size 10 board without calling Init.
 */
#include "engine/Pattern.h"

namespace GameTessaroCore {

GameBoard Pattern::NewGameBoard() const {
    return GameBoard(f1, f2, 10);
}

}  // namespace GameTessaroCore
