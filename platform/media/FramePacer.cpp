#include "platform/media/FramePacer.h"

namespace platform {

void FramePacer::SetTarget(int framesPerSecond) {
    framesPerSecond = framesPerSecond > 0 ? framesPerSecond : 0;
    // The loop may repeat its target every frame; only a change restarts the rhythm.
    if (framesPerSecond == target_) return;
    target_ = framesPerSecond;
    period_ = target_ > 0 ? 1.0 / target_ : 0.0;
    started_ = false;
}

double FramePacer::Wait(double now) {
    if (target_ == 0) return 0.0;
    if (!started_) {
        started_ = true;
        next_ = now;
        return 0.0;
    }
    next_ += period_;
    if (next_ < now - period_) {
        next_ = now;
        return 0.0;
    }
    return next_ > now ? next_ - now : 0.0;
}

}  // namespace platform
