/*
 * Produces repeatable numbers by stepping a 64-bit state and scrambling it. Next narrows a draw to
 * a range, while Mix and ClockSeed make seeds for new generators.
 */
#include "engine/SplitMixRandom.h"

#include <atomic>
#include <cassert>
#include <chrono>

namespace GameTessaroCore {

namespace {

// Being odd, this step takes the state through all 2^64 values before repeating.
constexpr std::uint64_t Golden = 0x9E3779B97F4A7C15ULL;

std::uint64_t Finalize(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

SplitMixRandom::SplitMixRandom(std::uint64_t seed) : state(seed) {}

std::uint64_t SplitMixRandom::NextUInt64() {
    state += Golden;
    return Finalize(state);
}

int SplitMixRandom::Next(int minValue, int maxValue) {
    assert(minValue <= maxValue);
    // An empty range returns without using up a draw.
    if (maxValue <= minValue) return minValue;
    // Lemire's multiply-and-reject draw: uniform in [0, range) without modulo bias.
    const std::uint64_t range =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxValue) - minValue);
    // The high half of the product is the result: range 3 and draw 0x80000000 give 0x180000000,
    // hence minValue + 1. The low half decides rejection; for range 3 the threshold is 1, so only
    // a low half of 0 is redrawn.
    std::uint64_t product = (NextUInt64() >> 32) * range;
    std::uint32_t low = static_cast<std::uint32_t>(product);
    if (low < range) {
        const std::uint32_t threshold =
            static_cast<std::uint32_t>((std::uint64_t{1} << 32) - range) %
            static_cast<std::uint32_t>(range);
        while (low < threshold) {
            product = (NextUInt64() >> 32) * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minValue) +
                            static_cast<std::int64_t>(product >> 32));
}

std::uint64_t SplitMixRandom::Mix(std::uint64_t seed, std::uint64_t index) {
    // Without the inner Finalize, seed + Golden at index i would collide with seed at index i + 1.
    return Finalize(Finalize(seed) + Golden * (index + 1));
}

std::uint64_t SplitMixRandom::ClockSeed() {
    static std::atomic<std::uint64_t> calls{0};
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return Mix(static_cast<std::uint64_t>(ticks), calls.fetch_add(1, std::memory_order_relaxed));
}

}  // namespace GameTessaroCore
