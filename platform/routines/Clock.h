#pragma once

namespace platform {

// Where a frame's real time comes from: the simulated clock (headless runs and tests:
// every frame exactly 1/60 s) or the steady clock (a window).
class Clock {
public:
    virtual ~Clock() = default;
    // Real seconds since the previous call; called once at the start of every frame.
    virtual double FrameDelta() = 0;
};

}  // namespace platform
