/*
 * Maps tween progress to an eased fraction, one formula per curve. Input outside 0..1 is clamped
 * first, so the curves start at exactly 0 and end at exactly 1.
 */
#include "platform/motion/Ease.h"

#include <cmath>

namespace platform {

float Evaluate(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(t * 3.14159265358979f);
        case Ease::OutBack: {
            const float s = 1.70158f;
            const float u = t - 1.0f;
            // At t = 0.5, u is -0.5 and the result is 1 + 0.25 × 0.35079, about 1.088: past the
            // end before settling back.
            return 1.0f + u * u * ((s + 1.0f) * u + s);
        }
    }
    return t;
}

}  // namespace platform
