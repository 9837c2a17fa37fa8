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

    // The game's own stream: picture choices and anything else that decides a game.
    static Random& Default();
    // Decorations, effects and services draw from here, so adding one never shifts the
    // game's draws and a seeded game stays the same game.
    static Random& Effects();

private:
    std::mt19937 engine_;
};

}  // namespace platform
