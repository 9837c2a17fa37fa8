#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/GameBoard.h"

namespace GameTessaroCore {

// One piece shape named by a letter: its cells as a mask with the top-left corner of its
// bounding box on cell (0,0). Every piece fits in the first 64 cells, so f1 alone holds it.
class Pattern {
public:
    constexpr Pattern(char name, std::uint64_t f1, int w, int x, int y)
        : w(w), x(x), y(y), f1(f1), name(name) {
        for (int i = 0; i < BoxLimit; ++i) {
            rowCells[i] = std::popcount(f1 & (FirstRow >> (10 * i)));
            columnCells[i] = std::popcount(f1 & (FirstColumn >> i));
        }
    }

    std::int32_t w;  // number of cells
    std::int32_t x;  // width of the bounding box
    std::int32_t y;  // height of the bounding box
    std::uint64_t f1;
    // The second word of every piece mask.
    static constexpr std::uint64_t f2 = 0;
    // No catalogue piece's box is wider or taller than this.
    static constexpr int BoxLimit = 5;
    // Cells of the piece in each row and each column of its box: what a placement adds to
    // the lines it touches.
    std::array<std::int32_t, BoxLimit> rowCells{};
    std::array<std::int32_t, BoxLimit> columnCells{};

    constexpr char GetName() const { return name; }
    // The piece's mask with its anchor moved from cell 0 to cell k (0..99).
    constexpr void ShiftedMask(int k, std::uint64_t& high, std::uint64_t& low) const {
        if (k < 64) {
            high = f1 >> k;
            low = k == 0 ? 0 : f1 << (64 - k);
        } else {
            high = 0;
            low = f1 >> (k - 64);
        }
    }
    // The piece at the top-left corner of a board of size 10, whatever the game's size.
    GameBoard NewGameBoard() const;

private:
    // The first five cells of row 0 and of column 0, in the bit layout of a board.
    static constexpr std::uint64_t FirstRow = 0xF800000000000000ULL;
    static constexpr std::uint64_t FirstColumn = 0x8020080200800000ULL;

    char name;
};

}  // namespace GameTessaroCore
