#include "engine/GameBoardAligns.h"

#include <algorithm>
#include <cassert>

#include "engine/GameBoardConst.h"

namespace GameTessaroCore {

namespace {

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
    outsideHigh = ~inside.f1;
    outsideLow = ~inside.f2 & gridLow;
}

const GameBoardAligns& GameBoardAligns::Shared(int size) {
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
