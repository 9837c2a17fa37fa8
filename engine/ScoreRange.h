#pragma once

#include <cstdint>

namespace GameTessaroCore {

// A score band: from minScore on, the dealt candidate's rank is drawn from [minIndex, maxIndex).
class ScoreRange {
public:
    ScoreRange();
    ScoreRange(int minScore, int minIndex, int maxIndex);

    std::int32_t minScore;
    std::int32_t minIndex;
    std::int32_t maxIndex;
};

}  // namespace GameTessaroCore
