/*
 * Copies the given board, leaving the caller's untouched by the search.
 */
#include "engine/SingleMove.h"

namespace GameTessaroCore {

SingleMove::SingleMove(const GameBoard& field, char c) : patternCharacter(c), gameBoard(field) {}

}  // namespace GameTessaroCore
