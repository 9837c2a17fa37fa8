#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/GameBoard.h"
#include "engine/Move.h"
#include "engine/PatternManager.h"
#include "engine/SingleMove.h"

namespace GameTessaroCore {

// Finds good placements, judging each by GameBoard::Evaluate of the board after the piece is
// placed and its full lines cleared. One instance must not be used by two threads at once.
class SearchMove {
public:
    SearchMove();

    // Evaluations made (one per successful trial placement); only grows.
    std::uint32_t nevals = 0;
    // Current level (0, 1 or 2) of RecSearch; 0 between searches.
    std::int32_t depth = 0;

    // The best anchor of one letter on f, first in row-major order among equal evaluations.
    SingleMove EvaluateSingleMove(const GameBoard& f, char piece);
    // The best of the distinct orders of the three letters, each placed at its best anchor in
    // turn. The letters of the result are in the winning order.
    Move SearchBestMove(const GameBoard& field, const std::array<char, 3>& pieces);
    // Exhaustive search of every anchor combination for move's order; `best` is the bar to
    // beat and must hold a board; evalCounter counts the evaluated leaves. depth must be 0 at
    // the call.
    Move RecSearch(const GameBoard& f, Move move, Move best, std::uint32_t& evalCounter);
    // The best single placement over several letters; pieces must not be empty.
    SingleMove SearchBestSingleMove(const GameBoard& field, std::span<const char> pieces);
    // Places the letters one at a time, each time the best letter at its best anchor.
    Move SearchBestMoveGreedily(const GameBoard& field, const std::array<char, 3>& pieces);

    // From now on single-letter results on exactly this board (cells and counters) are kept
    // and reused, counted in nevals as if searched again: a deal asks for them many times.
    void RememberBoard(const GameBoard& board);

private:
    struct Remembered {
        SingleMove move;
        std::uint32_t trials;
    };

    std::array<Move, 6> GenerateFullMoves(const GameBoard& field,
                                          const std::array<char, 3>& pieces);
    // The move's order placed letter by letter, its first letter already placed as s1.
    Move Search_move(const Move& move, const SingleMove& s1);

    std::optional<GameBoard> rememberedBoard;
    std::array<std::optional<Remembered>, PatternManager::npats> remembered;
};

}  // namespace GameTessaroCore
