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

private:
    std::int32_t size;
    std::array<std::uint64_t, 2 * MaxSize> lineHigh{};
    std::array<std::uint64_t, 2 * MaxSize> lineLow{};
    std::uint64_t outsideHigh = 0;
    std::uint64_t outsideLow = 0;
};

}  // namespace GameTessaroCore
