/*
 * Searches for good anchors for one letter or for three, scoring each trial by the board it
 * leaves. EvaluateSingleMove is the base step: SearchBestMove chains it over the orders of three
 * letters, and SearchBestMoveGreedily chains it through SearchBestSingleMove, each step starting
 * from the board the last one left. RecSearch instead plays every anchor combination of one order
 * itself. The chained searches share nevals and the results kept for one remembered board, while
 * RecSearch keeps its level in depth, so an instance carries state between calls.
 */
#include "engine/SearchMove.h"

#include <cassert>

#include "engine/GameGlobal.h"
#include "engine/Pattern.h"
#include "engine/PatternManager.h"

namespace GameTessaroCore {

SearchMove::SearchMove() = default;

namespace {

// The counters are compared as well as the cells because a kept result holds a whole board,
// counters included; equal cells with another score must not reuse it.
bool SameBoard(const GameBoard& a, const GameBoard& b) {
    return a.f1 == b.f1 && a.f2 == b.f2 && a.score == b.score && a.points == b.points &&
           a.round == b.round && a.size == b.size && a.aligns == b.aligns;
}

}  // namespace

// Results kept for the previous board are dropped, since the slots are indexed by letter only and
// do not say which board they belong to.
void SearchMove::RememberBoard(const GameBoard& board) {
    rememberedBoard = board;
    remembered.fill(std::nullopt);
}

SingleMove SearchMove::EvaluateSingleMove(const GameBoard& f, char piece) {
    const Pattern& pattern = PatternManager::GetPattern(piece);
    // The slot is the pattern's offset in PAT, so this relies on GetPattern returning a reference
    // into that array, not a copy.
    const auto index = static_cast<std::size_t>(&pattern - PatternManager::PAT.data());
    const bool remember = rememberedBoard && SameBoard(*rememberedBoard, f);
    if (remember && remembered[index]) {
        nevals += remembered[index]->trials;
        return remembered[index]->move;
    }
    SingleMove result(f, piece);
    int anchor = -1;
    const auto trials =
        static_cast<std::uint32_t>(f.BestPlacement(pattern, result.eval, anchor, result.gameBoard));
    nevals += trials;
    // Anchors are numbered ten to a row whatever the board size: 27 is row 2, column 7. A negative
    // anchor leaves row and column at 0, so (0, 0) alone does not prove a placement.
    if (anchor >= 0) {
        result.row = anchor / 10;
        result.column = anchor % 10;
    }
    if (remember) remembered[index] = Remembered{result, trials};
    return result;
}

std::array<Move, 6> SearchMove::GenerateFullMoves(const GameBoard& field,
                                                  const std::array<char, 3>& pieces) {
    return {Move(pieces, 0, 1, 2, field), Move(pieces, 0, 2, 1, field),
            Move(pieces, 1, 0, 2, field), Move(pieces, 1, 2, 0, field),
            Move(pieces, 2, 0, 1, field), Move(pieces, 2, 1, 0, field)};
}

// The evaluation is that of the final board only, not a sum over the three steps.
Move SearchMove::Search_move(const Move& move, const SingleMove& s1) {
    SingleMove s2 = EvaluateSingleMove(s1.gameBoard, move.pieceCharaters[1]);
    SingleMove s3 = EvaluateSingleMove(s2.gameBoard, move.pieceCharaters[2]);
    Move result = move.Clone();
    result.gameBoard = s3.gameBoard;
    result.eval = s3.eval;
    result.piecePositions = {Position(s1.row, s1.column), Position(s2.row, s2.column),
                             Position(s3.row, s3.column)};
    return result;
}

Move SearchMove::SearchBestMove(const GameBoard& field, const std::array<char, 3>& pieces) {
    std::array<Move, 6> moves = GenerateFullMoves(field, pieces);
    // Orders that repeat an earlier one letter for letter are searched once.
    std::array<bool, 6> searched{};
    // For letters a, a, b the orders are aab, aba, aab, aba, baa, baa, so only 0, 1 and 4 are
    // searched. Order 0 has no predecessor and is always searched.
    for (int i = 0; i < 6; ++i) {
        searched[i] = true;
        for (int j = 0; j < i; ++j) {
            if (moves[i].pieceCharaters == moves[j].pieceCharaters) {
                searched[i] = false;
                break;
            }
        }
    }
    // Every order starts on the field itself, so orders that begin with the same letter begin
    // with the same placement: it is searched once and counted for each of them, as if
    // searched again.
    std::array<std::optional<Remembered>, 3> firsts;
    std::array<Move, 6> results;
    for (int i = 0; i < 6; ++i) {
        if (!searched[i]) continue;
        const char lead = moves[i].pieceCharaters[0];
        // Equal letters map to the first matching slot, so a repeated letter shares one entry.
        const std::size_t slot = lead == pieces[0] ? 0 : lead == pieces[1] ? 1 : 2;
        if (firsts[slot]) {
            nevals += firsts[slot]->trials;
        } else {
            const std::uint32_t before = nevals;
            SingleMove first = EvaluateSingleMove(field, lead);
            firsts[slot] = Remembered{first, nevals - before};
        }
        results[i] = Search_move(moves[i], firsts[slot]->move);
    }
    GameGlobal::EvalCount.fetch_add(nevals, std::memory_order_relaxed);

    Move best;
    for (int j = 0; j < 6; ++j) {
        if (!searched[j]) continue;
        for (int k = 0; k < GameGlobal::Partial; ++k) {
            int idx = k + GameGlobal::Partial * j;
            if (idx >= 6) break;
            // Order 0 seeds best without a comparison, so the default eval of 0 is never the bar;
            // after it, only a strictly higher evaluation wins and ties keep the earlier order.
            if (idx == 0) {
                best = results[0].Clone();
            } else if (results[idx].eval > best.eval) {
                best = results[idx].Clone();
            }
        }
    }
    return best;
}

// Each level places the letter at index depth on f, the board left by the levels above, and passes
// the best move so far down and back by value.
Move SearchMove::RecSearch(const GameBoard& f, Move move, Move best, std::uint32_t& evalCounter) {
    assert(best.HasBoard());
    const int d = depth;
    assert(d >= 0 && d < 3);
    const Pattern& pattern = PatternManager::GetPattern(move.pieceCharaters[d]);
    const int n = f.size;
    // The bounds keep the whole box on the board: a piece 5 high on size 8 tries rows 0 to 3.
    for (int row = 0; row <= n - pattern.y; ++row) {
        for (int column = 0; column <= n - pattern.x; ++column) {
            move.piecePositions[d] = Position(row, column);
            GameBoard placed = f;
            if (!placed.PlaySingleMove(pattern, row, column, true)) continue;
            if (d < 2) {
                depth = d + 1;
                best = RecSearch(placed, move.Clone(), best.Clone(), evalCounter);
                // Restored so that depth is back at 0 when the outermost call returns, as the next
                // search needs.
                depth = d;
            } else {
                ++evalCounter;
                double e = placed.Evaluate();
                move.eval = e;
                if (e > best.eval) {
                    best = move.Clone();
                    // The clone still carries the board move came with, so the final one is stored
                    // explicitly.
                    best.gameBoard = placed;
                }
            }
        }
    }
    return best.Clone();
}

SingleMove SearchMove::SearchBestSingleMove(const GameBoard& field, std::span<const char> pieces) {
    assert(!pieces.empty());
    // With assertions compiled out, an empty list gives the unchanged board and a null letter.
    if (pieces.empty()) return SingleMove(field, '\0');
    SingleMove best = EvaluateSingleMove(field, pieces[0]);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        SingleMove candidate = EvaluateSingleMove(field, pieces[i]);
        if (candidate.eval > best.eval) best = candidate;
    }
    return best;
}

Move SearchMove::SearchBestMoveGreedily(const GameBoard& field, const std::array<char, 3>& pieces) {
    Move result;
    GameBoard board = field;
    std::array<char, 3> remaining = pieces;
    std::size_t left = remaining.size();
    for (std::size_t i = 0; left > 0; ++i) {
        SingleMove s = SearchBestSingleMove(board, std::span<const char>(remaining.data(), left));
        result.eval = s.eval;
        board = s.gameBoard;
        result.pieceCharaters[i] = s.patternCharacter;
        result.piecePositions[i] = Position(s.row, s.column);
        // Only the first match is removed and the rest close up in order: taking b from a, b, b
        // leaves a, b.
        for (std::size_t j = 0; j < left; ++j) {
            if (remaining[j] == s.patternCharacter) {
                for (std::size_t k = j + 1; k < left; ++k)
                    remaining[k - 1] = remaining[k];
                break;
            }
        }
        --left;
    }
    result.gameBoard = board;
    return result;
}

}  // namespace GameTessaroCore
