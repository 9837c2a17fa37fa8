/*
 * Draws integers and floats from one engine per object, and keeps two separately seeded
 * process-wide streams, each created on first use.
 */
#include "platform/Random.h"

namespace platform {

Random::Random() : engine_(std::random_device{}()) {}

int Random::Range(int min, int max) {
    // Leaving here keeps span at least 1, so span - 1 below cannot wrap.
    if (max <= min) return min;
    // The width is taken in 64 bits because it can exceed int: from -2147483648 to 2147483647 it
    // is 4294967295.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    std::uniform_int_distribution<std::uint32_t> pick(0, span - 1);
    return static_cast<int>(static_cast<std::int64_t>(min) + pick(engine_));
}

float Random::Range(float min, float max) {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 both come out, as a closed range needs.
    const std::uint32_t bits = engine_() >> 8;
    const float unit = static_cast<float>(bits) / 16777215.0f;
    return min + (max - min) * unit;
}

Random& Random::Default() {
    static Random instance;
    return instance;
}

Random& Random::Effects() {
    static Random instance;
    return instance;
}

}  // namespace platform
