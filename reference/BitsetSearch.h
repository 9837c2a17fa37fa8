#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "reference/BitsetBoard.h"

namespace PlainReference {

// The greedy move search on the 128-bit board: every anchor of a piece is tried in row-major order
// on a copy of the board, lines cleared, and the strictly best evaluation kept.
class BitsetSearch {
public:
    struct SingleResult {
        char letter = 0;
        int row = 0;
        int column = 0;
        double eval = 0;
        BitsetBoard board;
    };

    struct TripleResult {
        double eval = 0;
        std::array<char, 3> letters{};
        std::array<std::array<int, 2>, 3> positions{};
        BitsetBoard board;
    };

    SingleResult EvaluateSingleMove(const BitsetBoard& board, char letter);
    // The three letters placed in the given order, each at its own best anchor.
    TripleResult Search_move(const BitsetBoard& board, const std::array<char, 3>& order);
    // The best of the distinct orders of the three letters; ties keep the earliest order.
    TripleResult SearchBestMove(const BitsetBoard& board, const std::array<char, 3>& letters);

    // From now on single-letter results on a board with exactly these cells and this score
    // are kept and reused, counted in nevals as if searched again: the dealer asks for them
    // many times, and the engine's dealer remembers them the same way.
    void RememberBoard(const BitsetBoard& board);

    // Evaluations made so far (one per successful trial placement).
    std::uint32_t nevals = 0;

private:
    SingleResult Search(const BitsetBoard& board, char letter);

    struct Remembered {
        SingleResult result;
        std::uint32_t trials = 0;
    };
    std::optional<BitsetBoard> remembered_;
    std::map<char, Remembered> singles_;
};

}  // namespace PlainReference
