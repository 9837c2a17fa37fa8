#pragma once

#include "platform/routines/Clock.h"

namespace platform {

// Real time from the browser's animation frames: each frame lasts from the previous frame's
// time stamp to its own, at most kMaxDelta (the frames stop while the page is hidden, and
// the first one back must not count the whole absence). The first frame lasts 0 s.
class AnimationFrameClock final : public Clock {
public:
    static constexpr double kMaxDelta = 0.25;

    // The animation frame's time stamp, in milliseconds.
    void Tick(double milliseconds);
    double FrameDelta() override;

private:
    double last_ = 0;
    double now_ = 0;
    bool started_ = false;
};

}  // namespace platform
