#pragma once

#include <cstdint>

#include "platform/widgets/Sprite.h"

namespace platform::test {

// Reads 0xRRGGBBAA pixels of a pixmap as channels 0..255.
struct Rgba {
    int r, g, b, a;
    static Rgba Of(std::uint32_t p) {
        return {static_cast<int>(p >> 24 & 0xFF), static_cast<int>(p >> 16 & 0xFF),
                static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
    }
    static Rgba At(const Pixmap& m, int x, int y) { return Of(m.at(x, y)); }
    // Perceived brightness, for "lighter than" checks.
    double Luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

// Alpha-weighted coverage and centre of mass of a picture.
struct Ink {
    double coverage = 0;  // 0..1 of the area
    double cx = 0;
    double cy = 0;
    static Ink Of(const Pixmap& m) {
        double sum = 0, sx = 0, sy = 0;
        for (int y = 0; y < m.height; ++y) {
            for (int x = 0; x < m.width; ++x) {
                const double a = (m.at(x, y) & 0xFF) / 255.0;
                sum += a;
                sx += a * (x + 0.5);
                sy += a * (y + 0.5);
            }
        }
        Ink ink;
        ink.coverage = sum / (static_cast<double>(m.width) * m.height);
        if (sum > 0) {
            ink.cx = sx / sum;
            ink.cy = sy / sum;
        }
        return ink;
    }
};

}  // namespace platform::test
