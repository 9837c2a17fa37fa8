#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/GameBoard.h"

namespace GameTessaroCore {

// The coach's ranking of the 1 to 3 pieces left in a tray: every legal placement of every
// piece, in every order, rated by Evaluate of the board after the last drop and its line
// clears. Unlike SearchMove there is no floor: a placement rated 0 or below still counts, so a
// plan never names an illegal anchor. A plan that places more pieces ranks above one that
// places fewer; between plans placing as many, the higher evaluation wins, and among equal
// ones the first order (the letters' order, then its permutations as SearchMove lists them)
// and the first anchors in row-major order. The search skips the plans that cannot change that
// result (see CoachRanking.cpp), so the plan is the exhaustive one's. One instance must not be
// used by two threads at once.
class CoachRanking {
public:
    struct Step {
        char piece = '\0';
        std::int32_t row = 0;
        std::int32_t column = 0;
    };

    struct Plan {
        // The placed pieces in playing order; anchors are the top-left corner of the box.
        std::array<Step, 3> steps{};
        std::int32_t placed = 0;
        // Evaluate of `board`: the board after the placed steps (the given board when none).
        double eval = 0;
        GameBoard board;
    };

    // Evaluations made (one per legal complete or stuck plan rated); only grows.
    std::uint64_t nevals = 0;
    // Rates every order and anchor instead of skipping the plans that cannot change the
    // result; the same plans come out, slower. For checking the search against itself.
    bool exhaustive = false;

    // The best plan for the letters (1 to 3, playable), on a board that went through Init.
    Plan Best(const GameBoard& board, std::span<const char> pieces);
    // The best plan whose first step is the letter pieces[first].
    Plan BestStartingWith(const GameBoard& board, std::span<const char> pieces, std::size_t first);

    // True when plan a ranks strictly above plan b.
    static bool Better(const Plan& a, const Plan& b);

private:
    // How the steps placed so far stand (see Search): a step cleared a line; none did and the
    // letters came in tray order; none did and they did not.
    enum class Prefix { Cleared, TrayOrder, Reordered };

    void Search(const GameBoard& board, std::span<const char> pieces, unsigned used, int depth,
                int onlyFirst, int previous, Prefix prefix);
    void Offer(const GameBoard& board, int depth, double eval);

    Plan current_;
    Plan best_;
    bool any_ = false;
};

}  // namespace GameTessaroCore
