#pragma once

#include <array>

#include "engine/Pattern.h"

namespace GameTessaroCore {

// The catalogue of the 20 piece masks, fixed at compile time and shared by every thread.
class PatternManager {
public:
    static constexpr int npats = 20;

    static constexpr std::array<Pattern, npats> PAT{{
        {'.', 0x8000000000000000ULL, 1, 1, 1}, {'i', 0x8020000000000000ULL, 2, 1, 2},
        {'-', 0xC000000000000000ULL, 2, 2, 1}, {'I', 0x8020080000000000ULL, 3, 1, 3},
        {'_', 0xE000000000000000ULL, 3, 3, 1}, {'r', 0xC020000000000000ULL, 3, 2, 2},
        {'l', 0x8030000000000000ULL, 3, 2, 2}, {'j', 0x4030000000000000ULL, 3, 2, 2},
        {'t', 0xC010000000000000ULL, 3, 2, 2}, {'o', 0xC030000000000000ULL, 4, 2, 2},
        {'v', 0x8020080200000000ULL, 4, 1, 4}, {'h', 0xF000000000000000ULL, 4, 4, 1},
        {'V', 0x8020080200800000ULL, 5, 1, 5}, {'H', 0xF800000000000000ULL, 5, 5, 1},
        {'R', 0xE020080000000000ULL, 5, 3, 3}, {'L', 0x80200E0000000000ULL, 5, 3, 3},
        {'J', 0x20080E0000000000ULL, 5, 3, 3}, {'T', 0xE008020000000000ULL, 5, 3, 3},
        {'O', 0xE0380E0000000000ULL, 9, 3, 3}, {'X', 0xF83E0F83E0F80000ULL, 25, 5, 5},
    }};

    // Kept for the evaluation's optional fit terms.
    static constexpr const Pattern& O = PAT[18];
    static constexpr const Pattern& H = PAT[13];
    static constexpr const Pattern& V = PAT[12];
    static constexpr const Pattern& X = PAT[19];

    // The pattern of letter c; throws std::out_of_range for a letter outside the catalogue.
    static const Pattern& GetPattern(char c);
    // The pattern of letter c, or nullptr: for validating untrusted letters.
    static const Pattern* Find(char c) noexcept;
};

}  // namespace GameTessaroCore
