#pragma once

#include <chrono>

#include "platform/routines/Clock.h"

namespace platform {

// Real time from the monotonic clock, for a window. The first frame lasts 0 s.
class SteadyClock final : public Clock {
public:
    double FrameDelta() override;
    // Sleeps until at least 1/targetFps s have passed since the current frame began (the
    // window loop's frame cap); a target of 0 or less does not wait.
    void PaceFrame(int targetFps);

private:
    using Steady = std::chrono::steady_clock;
    Steady::time_point last_{};
    bool started_ = false;
};

}  // namespace platform
