#include "engine/CoachRanking.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <limits>

#include "engine/GameBoardAligns.h"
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
    best_.board = board;
    best_.eval = board.Evaluate();
    any_ = false;
    if (pieces.empty() || pieces.size() > 3) return best_;
    Search(board, pieces, 0, 0, first < pieces.size() ? static_cast<int>(first) : -1, -1,
           Prefix::TrayOrder);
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

namespace {

// Whether the letters marked in `letters` could complete a row or a column of the board between
// them: some line misses no more cells than they could put into one row (or one column)
// together. A necessary condition only.
bool MayCompleteALine(const GameBoard& board, std::span<const char> pieces, unsigned letters) {
    int across = 0;
    int down = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (((letters >> i) & 1U) == 0) continue;
        const Pattern& pattern = PatternManager::GetPattern(pieces[i]);
        across += *std::max_element(pattern.rowCells.begin(), pattern.rowCells.end());
        down += *std::max_element(pattern.columnCells.begin(), pattern.columnCells.end());
    }
    const GameBoardAligns& masks = GameBoardAligns::Shared(board.size);
    const int n = board.size;
    for (int i = 0; i < 2 * n; ++i) {
        const int filled = std::popcount(board.f1 & masks.LineHigh()[i]) +
                           std::popcount(board.f2 & masks.LineLow()[i]);
        if (n - filled <= (i < n ? across : down)) return true;
    }
    return false;
}

}  // namespace

// Depth-first over the unused letters, each distinct letter once per level (orders that only
// swap equal letters give the same plans), and over their free anchors in row-major order.
// The last piece goes through GameBoard::BestPlacement, the engine's allocation-free loop.
//
// What is skipped never changes the result. Steps that clear no line commute: taken in any
// order they are legal together and reach the same board. A prefix whose letters come in tray
// order (ascending index, after a fixed first letter) is searched before any reordering of the
// same steps, since the search takes letters by index at each level; so a plan that is such a
// reordering and clears nothing was already rated, exactly, and a rating can only replace the
// best by beating it. Under a reordered prefix that has cleared nothing, only plans that clear
// a line further on can be new: the last piece tries only anchors that complete a line, and a
// letter is not tried at all when the letters left could not complete any line between them.
void CoachRanking::Search(const GameBoard& board, std::span<const char> pieces, unsigned used,
                          int depth, int onlyFirst, int previous, Prefix prefix) {
    const int count = static_cast<int>(pieces.size());
    const bool last = depth == count - 1;
    const unsigned all = (1U << count) - 1;
    // A reordered prefix's own plan, when nothing more fits, was rated in tray order.
    const bool offers = prefix != Prefix::Reordered;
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
        Prefix next = prefix;
        if (!exhaustive && prefix == Prefix::TrayOrder && previous > i) next = Prefix::Reordered;
        if (next == Prefix::Reordered) {
            if (offers && !placedAny) placedAny = board.CanPut(pattern);
            if (!MayCompleteALine(board, pieces, all & ~used)) continue;
        }
        if (last) {
            double eval = -std::numeric_limits<double>::infinity();
            int anchor = -1;
            GameBoard after;
            const int tried = next == Prefix::Reordered
                                  ? board.BestClearingPlacement(pattern, eval, anchor, after)
                                  : board.BestPlacement(pattern, eval, anchor, after);
            nevals += static_cast<std::uint64_t>(tried);
            if (anchor < 0) continue;
            placedAny = true;
            step.row = anchor / 10;
            step.column = anchor % 10;
            Offer(after, depth + 1, eval);
            continue;
        }
        // The fixed first letter sets no order for the letters after it.
        const int order = depth == 0 && onlyFirst >= 0 ? -1 : i;
        const int cells = board.BitCount() + pattern.w;
        std::uint64_t anchors[2];
        board.FreeAnchors(pattern, anchors[0], anchors[1]);
        for (int word = 0; word < 2; ++word) {
            for (std::uint64_t left = anchors[word]; left != 0;) {
                const int bit = std::countl_zero(left);
                left &= ~(std::uint64_t{1} << (63 - bit));
                const int k = word * 64 + bit;
                GameBoard after = board;
                after.PlaySingleMove(pattern, k / 10, k % 10, true);
                placedAny = true;
                step.row = k / 10;
                step.column = k % 10;
                // A cleared line takes at least N cells away.
                const bool cleared = after.BitCount() < cells;
                Search(after, pieces, used | (1U << i), depth + 1, -1, order,
                       cleared ? Prefix::Cleared : next);
            }
        }
    }
    // Nothing left fits: the plan ends here, rated by the board it reached.
    if (!placedAny && depth > 0 && offers) {
        ++nevals;
        Offer(board, depth, board.Evaluate());
    }
}

}  // namespace GameTessaroCore
