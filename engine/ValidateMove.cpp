/*
 * Replays the placements in array order, since cleared lines affect later ones, then compares
 * final boards. An unknown letter throws std::out_of_range from GetPattern.
 */
#include "engine/ValidateMove.h"

#include "engine/PatternManager.h"

namespace GameTessaroCore {

bool ValidateMove::IsvalidMove(const GameBoard& initedFiled, const Move& move) {
    GameBoard replay = initedFiled;
    for (int i = 0; i < 3; ++i) {
        replay.PlaySingleMove(PatternManager::GetPattern(move.pieceCharaters[i]),
                              move.piecePositions[i].row, move.piecePositions[i].column, true);
    }
    return replay.IsEqual(move.gameBoard);
}

}  // namespace GameTessaroCore
