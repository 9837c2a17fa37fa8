/*
 * Builds the lookup tables that board evaluation reads for a given size: line masks, anchor masks,
 * carry-test words and precomputed quotients. Init makes the row and column masks first, because
 * the outside cells, the complements and the column starts are all derived from them. Shared runs
 * Init once for each size from 1 to MaxSize and then hands out references to the finished objects.
 * The masks are made from boards on which GameBoard::Init is not called, since that call attaches
 * these very masks.
 */
#include "engine/GameBoardAligns.h"

#include <algorithm>
#include <cassert>

#include "engine/GameBoardConst.h"

namespace GameTessaroCore {

namespace {

// Sets size cells, step apart, by shifting a copy of cell 0. For size 8, column 3 (first 3, step
// 10) gives cells 3, 13 and so on up to 73.
GameBoard LineMask(int size, int first, int step) {
    GameBoard mask = GameBoardConst::GET_T7_ZER(size);
    for (int j = 0; j < size; ++j) {
        GameBoard dot = GameBoardConst::GET_T7_DOT(size);
        dot.Rshifteq(first + j * step);
        mask.Oreq(dot);
    }
    return mask;
}

}  // namespace

GameBoardAligns::GameBoardAligns(int size) : size(size) {}

// Expects a freshly constructed object: the row words are only ORed into, and splitRow keeps its
// -1 unless a split row is found.
void GameBoardAligns::Init() {
    assert(size >= 1 && size <= MaxSize);
    ROW_ALIGNS.clear();
    COL_ALIGNS.clear();
    for (int i = 0; i < size; ++i)
        ROW_ALIGNS.push_back(LineMask(size, i * 10, 1));
    for (int i = 0; i < size; ++i)
        COL_ALIGNS.push_back(LineMask(size, i, 10));
    T7_CBT = ROW_ALIGNS[0];
    T7_CBT.Noteq();
    T7_CRI = COL_ALIGNS[0];
    T7_CRI.Noteq();
    ALIGNS = ROW_ALIGNS;
    ALIGNS.insert(ALIGNS.end(), COL_ALIGNS.begin(), COL_ALIGNS.end());
    Naligns = static_cast<std::int32_t>(ALIGNS.size());

    lineHigh.fill(0);
    lineLow.fill(0);
    GameBoard inside = GameBoardConst::GET_T7_ZER(size);
    for (int i = 0; i < Naligns; ++i) {
        lineHigh[i] = ALIGNS[i].f1;
        lineLow[i] = ALIGNS[i].f2;
        inside.Oreq(ALIGNS[i]);
    }
    // Cells 0..99 are all of f1 and the top 36 bits of f2.
    constexpr std::uint64_t gridLow = ~((std::uint64_t{1} << 28) - 1);
    // Each cell inside lies on some row mask, so the complement of their union is the outside. The
    // low word also needs gridLow, or its 28 bits beyond cell 99 would count as cells.
    outsideHigh = ~inside.f1;
    outsideLow = ~inside.f2 & gridLow;

    for (int x = 1; x <= 5; ++x) {
        for (int y = 1; y <= 5; ++y) {
            GameBoard anchors = GameBoardConst::GET_T7_ZER(size);
            // A box larger than the board leaves the mask empty. For size 8 and x = 5, columns 0
            // to 3 qualify.
            for (int row = 0; row + y <= size; ++row) {
                for (int column = 0; column + x <= size; ++column)
                    anchors.SetPosition(row, column);
            }
            anchorHigh[x][y] = anchors.f1;
            anchorLow[x][y] = anchors.f2;
        }
    }
    columnStarts = ROW_ALIGNS[0].f1;
    for (int row = 0; row < size; ++row) {
        const int first = row * 10;
        const int last = first + size - 1;
        const int word = first >= 64 ? 1 : 0;
        // Row 6 (cells 60 to 69 for size 10) crosses the word boundary, so a carry within one word
        // cannot test it. It is left out of the row words.
        if (first < 64 && last >= 64) {
            splitRow = row;
            continue;
        }
        auto bit = [word](int cell) { return std::uint64_t{1} << (63 - (cell - 64 * word)); };
        for (int cell = first + 1; cell <= last; ++cell)
            rowRest[word] |= bit(cell);
        rowLast[word] |= bit(last);
        rowFirst[word] |= bit(first);
    }
    // Every cell has at most one left and one upper border within the 128 positions.
    constexpr int maxBorders = 256;
    compactTable.resize(maxBorders + 1);
    // For size 10, x is 90, so 9 borders give 81 / 90, rounded to single precision before it is
    // widened.
    const float x = static_cast<float>(size * (size - 1));
    for (int borders = 0; borders <= maxBorders; ++borders) {
        float result = (x - static_cast<float>(borders)) / x;
        compactTable[borders] = static_cast<double>(result);
    }
    const int maxSum = Naligns * size * size;
    alignmentTable.resize(maxSum + 1);
    const float d = static_cast<float>(Naligns) * static_cast<float>((size - 1) * (size - 1));
    for (int sum = 0; sum <= maxSum; ++sum) {
        alignmentTable[sum] = static_cast<double>(sum) / static_cast<double>(d);
    }
}

const GameBoardAligns& GameBoardAligns::Shared(int size) {
    // The static's initialisation is thread-safe, and the vector is const afterwards, so returned
    // references stay valid.
    static const std::vector<GameBoardAligns> all = [] {
        std::vector<GameBoardAligns> built;
        built.reserve(MaxSize);
        for (int n = 1; n <= MaxSize; ++n) {
            built.emplace_back(n);
            built.back().Init();
        }
        return built;
    }();
    assert(size >= 1 && size <= MaxSize);
    return all[std::clamp(size, 1, MaxSize) - 1];
}

}  // namespace GameTessaroCore
