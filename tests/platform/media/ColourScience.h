/*
 * Turns colours into numbers that tests can compare. For a colour difference a Color passes
 * through LinearRgb, Seen, ToLab and DeltaE2000 in that order; ContrastRatio takes a shorter path
 * from Color through RelativeLuminance. The functions keep no state, and the matrices must be
 * applied to linear values, not to encoded ones.
 */
#pragma once

// Colour science for the accessibility tests: sRGB decoding, the Machado, Oliveira and
// Fernandes (2009) simulation of dichromacy (severity 1, applied to linear RGB), CIELAB
// under D65, the CIEDE2000 difference (Sharma, Wu and Dalal, 2005) and the WCAG 2 contrast
// ratio.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/scene/Math.h"

namespace platform::test {

using Rgb = std::array<double, 3>;
using Matrix3 = std::array<Rgb, 3>;

// The identity matrix lets normal vision take the same path as the simulations.
constexpr Matrix3 kNormalVision{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Each row sums to 1 within rounding, here and in the next matrix, so greys and white come through
// unchanged.
constexpr Matrix3 kProtanopia{{{0.152286, 1.052583, -0.204868},
                               {0.114503, 0.786281, 0.099216},
                               {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix3 kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                 {0.280085, 0.672501, 0.047413},
                                 {-0.011820, 0.042940, 0.968881}}};

// A straight line near black and a power curve above it; an encoded 0.5 gives about 0.214.
inline double Linear(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

inline Rgb LinearRgb(Color c) {
    return {Linear(c.r), Linear(c.g), Linear(c.b)};
}

inline Rgb Seen(const Matrix3& vision, const Rgb& linear) {
    Rgb out{};
    for (int i = 0; i < 3; ++i) {
        double sum = 0;
        for (int j = 0; j < 3; ++j)
            sum += vision[i][j] * linear[j];
        // Some coefficients are negative or above 1: pure red under kProtanopia gives a blue of
        // -0.0039, which becomes 0.
        out[i] = std::clamp(sum, 0.0, 1.0);
    }
    return out;
}

struct Lab {
    double L, a, b;
};

inline Lab ToLab(const Rgb& linear) {
    const auto [r, g, b] = linear;
    // The divisors are the row sums, so white gives x = y = z = 1 and therefore a = b = 0.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        // The branches meet at t = d³, where both give 6/29. For black f(0) = 4/29, so L = 116 *
        // 4/29 - 16 = 0.
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

inline double DeltaE2000(Lab p, Lab q) {
    constexpr double kPi = 3.14159265358979323846;
    auto rad = [](double deg) { return deg * kPi / 180.0; };
    auto deg = [](double r) { return r * 180.0 / kPi; };
    const double c1 = std::hypot(p.a, p.b);
    const double c2 = std::hypot(q.a, q.b);
    const double cBar7 = std::pow((c1 + c2) / 2, 7);
    // Raises a by up to half for colours near grey and fades to nothing at high chroma.
    const double g = 0.5 * (1 - std::sqrt(cBar7 / (cBar7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a;
    const double a2 = (1 + g) * q.a;
    const double c1p = std::hypot(a1, p.b);
    const double c2p = std::hypot(a2, q.b);
    auto hue = [&](double b, double a) {
        // A grey has no hue; 0 is a placeholder that the sums below rely on.
        if (a == 0 && b == 0) return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1);
    const double h2 = hue(q.b, a2);
    const double dL = q.L - p.L;
    const double dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        // Takes the short way round the circle: from 350 to 10 degrees is +20, not -340.
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
    const double lBar = (p.L + q.L) / 2;
    const double cBarP = (c1p + c2p) / 2;
    // If either colour is grey its hue is 0, so the sum is simply the other one's hue.
    double hBar = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::abs(h1 - h2) <= 180) {
            hBar = (h1 + h2) / 2;
        } else {
            // Averages across the 0/360 seam: 350 and 20 give (370 - 360) / 2 = 5, while 340 and
            // 10 give (350 + 360) / 2 = 355.
            hBar = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
        }
    }
    const double t = 1 - 0.17 * std::cos(rad(hBar - 30)) + 0.24 * std::cos(rad(2 * hBar)) +
                     0.32 * std::cos(rad(3 * hBar + 6)) - 0.20 * std::cos(rad(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double cBarP7 = std::pow(cBarP, 7);
    const double rC = 2 * std::sqrt(cBarP7 / (cBarP7 + std::pow(25.0, 7)));
    const double sL =
        1 + 0.015 * (lBar - 50) * (lBar - 50) / std::sqrt(20 + (lBar - 50) * (lBar - 50));
    const double sC = 1 + 0.045 * cBarP;
    const double sH = 1 + 0.015 * cBarP * t;
    // Couples chroma and hue differences around hue 275; dTheta falls towards 0 away from it.
    const double rT = -std::sin(rad(2 * dTheta)) * rC;
    return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) +
                     rT * (dC / sC) * (dH / sH));
}

inline double RelativeLuminance(Color c) {
    const Rgb l = LinearRgb(c);
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

inline double ContrastRatio(Color a, Color b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The order of the arguments does not matter. Adding 0.05 keeps the divisor above zero; white
    // on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace platform::test
