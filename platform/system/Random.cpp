#include "platform/system/Random.h"

namespace platform {

Random::Random() : engine_(std::random_device{}()) {}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Multiply and reject (Lemire), written out rather than std::uniform_int_distribution,
    // whose algorithm each standard library picks for itself: libc++ would make the browser
    // deal other pictures for the same seed. This is the draw libstdc++ makes, so desktop
    // games stay the games they were.
    std::uint64_t product = std::uint64_t{static_cast<std::uint32_t>(engine_())} * span;
    if (static_cast<std::uint32_t>(product) < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (static_cast<std::uint32_t>(product) < threshold)
            product = std::uint64_t{static_cast<std::uint32_t>(engine_())} * span;
    }
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(product >> 32));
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
