#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/IRandom.h"
#include "reference/PlainBoard.h"

namespace PlainReference {

// The dealer: random triples from the bag while the board is fairly empty, then triples chosen
// by ranking the single pieces and the best placements of ten candidate triples.
class PlainGenerator {
public:
    struct Range {
        int min = 0;
        int max = 0;
    };
    struct Band {
        int minScore = 0;
        int minIndex = 0;
        int maxIndex = 0;
    };
    struct Config {
        Range first;
        Range second;
        Range third;
        Range defaultMove;
        int numberTopMove = 0;
        std::vector<Band> bands;

        static Config Normal();
        static Config Easier();
    };

    using Triple = std::array<char, 3>;

    // Every draw of one call comes from random, in the dealer's order.
    static Triple GenerateRandomPattern(GameTessaroCore::IRandom& random);
    Triple SmartGeneratePatternWithConfig(const PlainBoard& board, const Config& config,
                                          GameTessaroCore::IRandom& random);
    // Smart from 60 filled cells on (outside cells included), random below.
    Triple GeneratePattern(const PlainBoard& board, bool isEasier,
                           GameTessaroCore::IRandom& random);

    // Evaluations made by this dealer's searches so far.
    std::uint32_t nevals = 0;
};

}  // namespace PlainReference
