#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The game's random source: uniform integers in a half-open range and reals in a closed
// one, seedable so tests get fixed draws. Main thread only; worker threads keep their own.
class Random {
public:
    Random();  // seeded from the system's entropy
    explicit Random(std::uint32_t seed) : engine_(seed) {}

    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    // min ≤ n < max; min when the range is empty (max ≤ min).
    int Range(int min, int max);
    // min ≤ x ≤ max, both ends reachable.
    float Range(float min, float max);

    // The instance the game draws from.
    static Random& Default();

private:
    std::mt19937 engine_;
};

}  // namespace platform
