/*
 * Searches depth first through the ways to play a tray's pieces and returns the best plan.
 * BestStartingWith resets the shared fields and seeds a fallback; Search records its path in
 * current_ and hands each finished or stuck path to Offer, which keeps the leader in best_.
 */
#include "engine/CoachRanking.h"

#include <bit>
#include <cassert>
#include <limits>

#include "engine/Pattern.h"
#include "engine/PatternManager.h"

namespace GameTessaroCore {

bool CoachRanking::Better(const Plan& a, const Plan& b) {
    if (a.placed != b.placed) return a.placed > b.placed;
    return a.eval > b.eval;
}

CoachRanking::Plan CoachRanking::Best(const GameBoard& board, std::span<const char> pieces) {
    // An index equal to the size is out of range, which BestStartingWith turns into -1, meaning no
    // fixed first piece.
    return BestStartingWith(board, pieces, pieces.size());
}

CoachRanking::Plan CoachRanking::BestStartingWith(const GameBoard& board,
                                                  std::span<const char> pieces, std::size_t first) {
    assert(!pieces.empty() && pieces.size() <= 3);
    current_ = Plan{};
    best_ = Plan{};
    // Seeded for the case where nothing fits; while any_ is false, Offer accepts the first plan
    // whatever its rating.
    best_.board = board;
    best_.eval = board.Evaluate();
    any_ = false;
    if (pieces.empty() || pieces.size() > 3) return best_;
    Search(board, pieces, 0, 0, first < pieces.size() ? static_cast<int>(first) : -1);
    return best_;
}

void CoachRanking::Offer(const GameBoard& board, int depth, double eval) {
    // Only a strictly better plan replaces the leader, so among ties the one found first stays.
    if (any_ && (depth < best_.placed || (depth == best_.placed && !(eval > best_.eval)))) return;
    any_ = true;
    best_.steps = current_.steps;
    // Deeper slots may still hold steps from an earlier, longer branch, so blank them.
    for (std::size_t s = static_cast<std::size_t>(depth); s < best_.steps.size(); ++s)
        best_.steps[s] = Step{};
    best_.placed = depth;
    best_.eval = eval;
    best_.board = board;
}

// Depth-first over the unused letters, each distinct letter once per level (orders that only
// swap equal letters give the same plans), and over their free anchors in row-major order.
// The last piece goes through GameBoard::BestPlacement, the engine's allocation-free loop.
void CoachRanking::Search(const GameBoard& board, std::span<const char> pieces, unsigned used,
                          int depth, int onlyFirst) {
    const int count = static_cast<int>(pieces.size());
    const bool last = depth == count - 1;
    bool placedAny = false;
    for (int i = 0; i < count; ++i) {
        if ((used >> i) & 1U) continue;
        if (depth == 0 && onlyFirst >= 0 && i != onlyFirst) continue;
        bool repeated = false;
        for (int j = 0; j < i; ++j) {
            if (!((used >> j) & 1U) && pieces[j] == pieces[i] && !(depth == 0 && onlyFirst >= 0))
                repeated = true;
        }
        if (repeated) continue;
        const Pattern& pattern = PatternManager::GetPattern(pieces[i]);
        Step& step = current_.steps[static_cast<std::size_t>(depth)];
        step.piece = pieces[i];
        if (last) {
            double eval = -std::numeric_limits<double>::infinity();
            int anchor = -1;
            GameBoard after;
            const int tried = board.BestPlacement(pattern, eval, anchor, after);
            nevals += static_cast<std::uint64_t>(tried);
            if (anchor < 0) continue;
            placedAny = true;
            step.row = anchor / 10;
            step.column = anchor % 10;
            Offer(after, depth + 1, eval);
            continue;
        }
        std::uint64_t anchors[2];
        board.FreeAnchors(pattern, anchors[0], anchors[1]);
        for (int word = 0; word < 2; ++word) {
            for (std::uint64_t left = anchors[word]; left != 0;) {
                const int bit = std::countl_zero(left);
                left &= ~(std::uint64_t{1} << (63 - bit));
                // Bits count from the high end: word 1, bit 3 is cell 67, so row 6, column 7.
                const int k = word * 64 + bit;
                GameBoard after = board;
                after.PlaySingleMove(pattern, k / 10, k % 10, true);
                placedAny = true;
                step.row = k / 10;
                step.column = k % 10;
                Search(after, pieces, used | (1U << i), depth + 1, -1);
            }
        }
    }
    // Nothing left fits: the plan ends here, rated by the board it reached.
    if (!placedAny && depth > 0) {
        // At depth 0 nothing is offered, so the seeded plan with placed 0 stands.
        ++nevals;
        Offer(board, depth, board.Evaluate());
    }
}

}  // namespace GameTessaroCore
