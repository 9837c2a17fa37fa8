#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/IRandom.h"
#include "reference/BitsetBoard.h"
#include "reference/PlainGenerator.h"

namespace PlainReference {

// The dealer on the 128-bit board: random triples from the bag while the board is fairly empty,
// then triples chosen by ranking the single pieces and the best placements of ten candidate
// triples.
class BitsetGenerator {
public:
    // The same ranges and bands as the per-cell dealer's.
    using Range = PlainGenerator::Range;
    using Band = PlainGenerator::Band;
    using Config = PlainGenerator::Config;

    using Triple = std::array<char, 3>;

    // Every draw of one call comes from random, in the dealer's order.
    static Triple GenerateRandomPattern(GameTessaroCore::IRandom& random);
    Triple SmartGeneratePatternWithConfig(const BitsetBoard& board, const Config& config,
                                          GameTessaroCore::IRandom& random);
    // Smart from 60 filled cells on (outside cells included), random below.
    Triple GeneratePattern(const BitsetBoard& board, bool isEasier,
                           GameTessaroCore::IRandom& random);

    // Evaluations made by this dealer's searches so far.
    std::uint32_t nevals = 0;
};

}  // namespace PlainReference
