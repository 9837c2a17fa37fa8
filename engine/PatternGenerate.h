#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/GameBoard.h"
#include "engine/IRandom.h"
#include "engine/MinMaxValue.h"
#include "engine/ScoreRange.h"

namespace GameTessaroCore {

// Deals the next triple for a board: at random from the weighted bag while the board is fairly
// empty, by the smart ranked method once 60 or more cells are filled. Every call takes a fresh
// random source: clock-seeded by default, or seeded from (seed, call number) when a seed is
// given, so that a seeded generator deals the same sequence on every run. Calls may come from
// several threads at once.
class PatternGenerate {
public:
    static constexpr std::string_view PATTERN_TESSARO = ".i-I_rtjlhvoHVRTJLO";
    static constexpr int PATTENR_LENGTH = 19;
    // Filled cells (outside cells included) from which the smart method deals.
    static constexpr int SmartThreshold = 60;

    PatternGenerate();
    explicit PatternGenerate(std::uint64_t seed);
    PatternGenerate(const PatternGenerate& other);
    PatternGenerate& operator=(const PatternGenerate& other);

    std::array<char, 3> GeneratePattern(const GameBoard& initedField, bool isSmart, bool isEasier);
    std::array<char, 3> GenerateRandomPattern();
    std::array<char, 3> SmartGeneratePattern(const GameBoard& initedField, bool isEasier);
    std::array<char, 3> SmartGeneratePatternWithConfig(
        const GameBoard& initedField, MinMaxValue firstPieceRange, MinMaxValue secondPieceRange,
        MinMaxValue thirdPieceRange, MinMaxValue defaultMoveRange, int numberTopMove,
        std::span<const ScoreRange> scoreRange);

    // The same algorithms drawing from the given source. Without rememberSingles every
    // single-letter result on the dealt board is searched again each time (the same deal,
    // more slowly): the benchmarks measure what remembering them saves.
    static std::array<char, 3> GenerateRandomPattern(IRandom& random);
    static std::array<char, 3> SmartGeneratePatternWithConfig(
        const GameBoard& initedField, MinMaxValue firstPieceRange, MinMaxValue secondPieceRange,
        MinMaxValue thirdPieceRange, MinMaxValue defaultMoveRange, int numberTopMove,
        std::span<const ScoreRange> scoreRange, IRandom& random, bool rememberSingles = true);
    // The score bands of the normal or the easier configuration.
    static std::array<ScoreRange, 3> ScoreBands(bool isEasier);

    std::optional<std::uint64_t> GetSeed() const { return seed; }

private:
    std::uint64_t NextSourceSeed();

    std::optional<std::uint64_t> seed;
    std::atomic<std::uint64_t> calls{0};
};

}  // namespace GameTessaroCore
