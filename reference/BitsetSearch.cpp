/*
 * Finds greedy placements for one piece or three. SearchBestMove runs Search_move on the distinct
 * orders, and that places each letter through EvaluateSingleMove, which answers from the
 * remembered results or falls back to the full scan in Search.
 */
#include "reference/BitsetSearch.h"

#include "reference/BitsetPiece.h"

namespace PlainReference {

void BitsetSearch::RememberBoard(const BitsetBoard& board) {
    remembered_ = board;
    // Results are keyed by letter alone, so those of the former board have to go.
    singles_.clear();
}

BitsetSearch::SingleResult BitsetSearch::EvaluateSingleMove(const BitsetBoard& board, char letter) {
    // Score and points are compared as well as cells because a stored result carries a whole
    // board, and those two travel on with it to the next placement.
    const bool remember =
        remembered_ && remembered_->SameCells(board) && remembered_->Size() == board.Size() &&
        remembered_->Score() == board.Score() && remembered_->Points() == board.Points();
    if (remember) {
        if (const auto found = singles_.find(letter); found != singles_.end()) {
            nevals += found->second.trials;
            return found->second.result;
        }
    }
    const std::uint32_t before = nevals;
    SingleResult best = Search(board, letter);
    if (remember) singles_.insert_or_assign(letter, Remembered{best, nevals - before});
    return best;
}

BitsetSearch::SingleResult BitsetSearch::Search(const BitsetBoard& board, char letter) {
    const BitsetPiece& piece = BitsetPiece::Get(letter);
    // If the piece fits nowhere, or no evaluation is above 0, this is what comes back: anchor (0,
    // 0), eval 0 and the board unchanged.
    SingleResult best{letter, 0, 0, 0.0, board};
    int n = board.Size();
    for (int row = 0; row + piece.Height() <= n; ++row) {
        for (int column = 0; column + piece.Width() <= n; ++column) {
            BitsetBoard trial = board;
            if (!trial.Place(piece, row, column, true)) continue;
            ++nevals;
            double eval = trial.Evaluate();
            if (eval > best.eval) best = SingleResult{letter, row, column, eval, trial};
        }
    }
    return best;
}

BitsetSearch::TripleResult BitsetSearch::Search_move(const BitsetBoard& board,
                                                     const std::array<char, 3>& order) {
    TripleResult result{0.0, order, {}, board};
    for (int i = 0; i < 3; ++i) {
        SingleResult single = EvaluateSingleMove(result.board, order[i]);
        result.positions[i] = {single.row, single.column};
        result.board = single.board;
        // Overwritten, not summed: the triple is judged by the board after its last letter.
        result.eval = single.eval;
    }
    return result;
}

BitsetSearch::TripleResult BitsetSearch::SearchBestMove(const BitsetBoard& board,
                                                        const std::array<char, 3>& letters) {
    static constexpr int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                          {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    std::array<std::array<char, 3>, 6> orders{};
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 3; ++j)
            orders[i][j] = letters[kOrders[i][j]];
    }
    TripleResult best = Search_move(board, orders[0]);
    for (int i = 1; i < 6; ++i) {
        bool seen = false;
        // Repeated letters make equal orders. For a, a, b the orders 2, 3 and 5 repeat earlier
        // ones, so 0, 1 and 4 are searched.
        for (int j = 0; j < i; ++j)
            seen = seen || orders[j] == orders[i];
        if (seen) continue;
        TripleResult candidate = Search_move(board, orders[i]);
        if (candidate.eval > best.eval) best = candidate;
    }
    return best;
}

}  // namespace PlainReference
