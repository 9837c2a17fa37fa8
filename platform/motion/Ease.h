#pragma once

namespace platform {

// Easing curves of the tweens; OutQuad is the default.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutSine,
    OutBack,
};

// The eased value of t in 0..1 (OutBack overshoots 1 on the way).
float Evaluate(Ease ease, float t);

}  // namespace platform
