/*
 * Plain value types for positions, sizes and colours, with the arithmetic the scene code uses.
 * They hold no state beyond their fields, and the operators return new values instead of changing
 * their operands.
 */
#pragma once

#include <cmath>

namespace platform {

// Canvas units: 1080 x 1920 reference, origin at the centre, y up.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact comparison of each field, with no tolerance for rounding.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Straight-line distance, as the placement test measures it.
inline float Distance(Vec3 a, Vec3 b) {
    // z counts too: from (0, 0, 0) to (2, 3, 6) is 7.
    return (a - b).Length();
}

// Linear colour with alpha, each channel 0..1.
struct Color {
    // A colour left unset is opaque white, not transparent.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // From 0..255 channels, as designers write them.
    static constexpr Color Rgba8(int r, int g, int b, int a = 255) {
        // Divides by 255 without clamping: 51 becomes 0.2, and a channel outside 0..255 leaves the
        // 0..1 range.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

}  // namespace platform
