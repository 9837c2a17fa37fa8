/*
 * Tick stores a frame's time and FrameDelta measures from its own previous call, so Tick comes
 * first in each frame.
 */
#include "platform/web/AnimationFrameClock.h"

#include <algorithm>

namespace platform {

void AnimationFrameClock::Tick(double milliseconds) {
    now_ = milliseconds / 1000.0;
}

double AnimationFrameClock::FrameDelta() {
    if (!started_) {
        started_ = true;
        last_ = now_;
        return 0;
    }
    const double delta = std::clamp(now_ - last_, 0.0, kMaxDelta);
    last_ = now_;
    return delta;
}

}  // namespace platform
