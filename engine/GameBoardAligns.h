#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/GameBoard.h"

namespace GameTessaroCore {

// The full-row and full-column masks of one board size and their complements. Built once per
// size (Shared) and never changed afterwards, so any thread may read them.
class GameBoardAligns {
public:
    static constexpr int MaxSize = 10;

    GameBoard T7_CBT;               // everything but the first N cells of row 0
    GameBoard T7_CRI;               // everything but the first N cells of column 0
    std::vector<GameBoard> ALIGNS;  // ROW_ALIGNS then COL_ALIGNS
    std::vector<GameBoard> ROW_ALIGNS;
    std::vector<GameBoard> COL_ALIGNS;
    std::int32_t Naligns = 0;

    explicit GameBoardAligns(int size);
    void Init();

    // The masks of `size` (1..MaxSize), built on first use; thread-safe.
    static const GameBoardAligns& Shared(int size);

    int GetSize() const { return size; }
    // The ALIGNS masks as word pairs, laid out for the evaluation's loops.
    const std::array<std::uint64_t, 2 * MaxSize>& LineHigh() const { return lineHigh; }
    const std::array<std::uint64_t, 2 * MaxSize>& LineLow() const { return lineLow; }
    // The cells outside N x N within the 10 x 10 grid: what Init fills.
    std::uint64_t OutsideHigh() const { return outsideHigh; }
    std::uint64_t OutsideLow() const { return outsideLow; }
    // Every anchor at which a bounding box of width x and height y (1..5) lies inside N x N.
    std::uint64_t AnchorHigh(int x, int y) const { return anchorHigh[x][y]; }
    std::uint64_t AnchorLow(int x, int y) const { return anchorLow[x][y]; }
    // Full-row test by carry: within each row lying wholly in one word, adding 1 at the row's
    // last cell carries into its first cell exactly when all the cells after the first are
    // filled. Per word: the row cells but the first, the last cells, and the first cells.
    std::uint64_t RowRestHigh() const { return rowRest[0]; }
    std::uint64_t RowRestLow() const { return rowRest[1]; }
    std::uint64_t RowLastHigh() const { return rowLast[0]; }
    std::uint64_t RowLastLow() const { return rowLast[1]; }
    std::uint64_t RowFirstHigh() const { return rowFirst[0]; }
    std::uint64_t RowFirstLow() const { return rowFirst[1]; }
    // The row whose cells lie in both words (-1 when none), and the cells of row 0.
    int SplitRow() const { return splitRow; }
    std::uint64_t ColumnStarts() const { return columnStarts; }
    // Compact() for a given number of borders (0..256) and Alignments() for a given sum of
    // squared line counts (0..2N^3): the same single- and double-precision divisions, done
    // once per value when the masks are built.
    double CompactOfBorders(int borders) const { return compactTable[borders]; }
    double AlignmentsOfSum(int sum) const { return alignmentTable[sum]; }

private:
    std::int32_t size;
    std::array<std::uint64_t, 2 * MaxSize> lineHigh{};
    std::array<std::uint64_t, 2 * MaxSize> lineLow{};
    std::uint64_t outsideHigh = 0;
    std::uint64_t outsideLow = 0;
    std::array<std::array<std::uint64_t, 6>, 6> anchorHigh{};
    std::array<std::array<std::uint64_t, 6>, 6> anchorLow{};
    std::array<std::uint64_t, 2> rowRest{};
    std::array<std::uint64_t, 2> rowLast{};
    std::array<std::uint64_t, 2> rowFirst{};
    int splitRow = -1;
    std::uint64_t columnStarts = 0;
    std::vector<double> compactTable;
    std::vector<double> alignmentTable;
};

}  // namespace GameTessaroCore
