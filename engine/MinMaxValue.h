#pragma once

#include <cstdint>

namespace GameTessaroCore {

// A half-open integer range: a draw from it is uniform in min <= n < max.
class MinMaxValue {
public:
    MinMaxValue(int min, int max);

    int GetMin() const;
    int GetMax() const;

private:
    std::int32_t min;
    std::int32_t max;
};

}  // namespace GameTessaroCore
