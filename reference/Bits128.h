#pragma once

#include <bit>
#include <cstdint>

namespace PlainReference {

// A set of 128 bits in two words, bit k of the set being bit k % 64 of word k / 64, with the
// whole-set operations a board needs and the population count.
struct Bits128 {
    std::uint64_t low = 0;   // bits 0..63
    std::uint64_t high = 0;  // bits 64..127

    bool Test(int k) const { return (((k < 64 ? low : high) >> (k % 64)) & 1) != 0; }
    void Set(int k, bool on = true) {
        std::uint64_t& word = k < 64 ? low : high;
        const std::uint64_t bit = std::uint64_t{1} << (k % 64);
        word = on ? word | bit : word & ~bit;
    }
    int Count() const { return std::popcount(low) + std::popcount(high); }
    bool None() const { return (low | high) == 0; }

    // Every bit k moves to k + s (0 <= s < 128); bits past 127 are lost.
    Bits128 operator<<(int s) const {
        if (s == 0) return *this;
        if (s >= 64) return {0, low << (s - 64)};
        return {low << s, (high << s) | (low >> (64 - s))};
    }
    Bits128 operator&(const Bits128& o) const { return {low & o.low, high & o.high}; }
    Bits128 operator|(const Bits128& o) const { return {low | o.low, high | o.high}; }
    Bits128 operator^(const Bits128& o) const { return {low ^ o.low, high ^ o.high}; }
    Bits128 operator~() const { return {~low, ~high}; }
    Bits128& operator&=(const Bits128& o) { return *this = *this & o; }
    Bits128& operator|=(const Bits128& o) { return *this = *this | o; }
    bool operator==(const Bits128& o) const = default;
};

}  // namespace PlainReference
