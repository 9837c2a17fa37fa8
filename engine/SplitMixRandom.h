#pragma once

#include <cstdint>

#include "engine/IRandom.h"

namespace GameTessaroCore {

// A small deterministic generator (SplitMix64) with an unbiased bounded draw, so that a seed
// gives the same draws on every platform and standard library.
class SplitMixRandom : public IRandom {
public:
    explicit SplitMixRandom(std::uint64_t seed);

    int Next(int minValue, int maxValue) override;
    std::uint64_t NextUInt64();

    // A well-spread 64-bit value of (seed, index): the seed of call `index` of a seeded source.
    static std::uint64_t Mix(std::uint64_t seed, std::uint64_t index);
    // A seed from the clock, distinct for calls made in the same clock tick.
    static std::uint64_t ClockSeed();

private:
    std::uint64_t state;
};

}  // namespace GameTessaroCore
