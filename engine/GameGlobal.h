#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace GameTessaroCore {

// The engine's constants: evaluation weights, search and deal parameters.
class GameGlobal {
public:
    static constexpr double W_free = 1.0;
    // The fit terms are skipped while their weight is not above 0.
    static constexpr double W_X = 0.0;
    static constexpr double W_OVH = 0.0;
    static constexpr double W_a = 2.0;
    static constexpr double W_c = 5.0;
    // Candidates kept per ordering in the best-move choice.
    static constexpr int Partial = 1;
    static constexpr int Npieces = 3;
    // The random deal's weighted bag; its last entry is never drawn.
    static constexpr std::string_view RAND_TESSARO = "..iii---III___rrttjjllhhvvooooooHHVVRTJLOO";

    // Evaluations made by searches; a statistic, added to from generator threads (relaxed).
    static std::atomic<std::uint64_t> EvalCount;
};

}  // namespace GameTessaroCore
