#pragma once

namespace platform {

// Holds a frame-rate cap on a clock the caller reads: after each frame, Wait says how
// long to sleep before the next one may start. Frames keep a steady rhythm; a frame that
// falls more than one period behind restarts the rhythm instead of rushing to catch up.
class FramePacer {
public:
    // Frames per second; 0 or less removes the cap. Setting the same target again keeps
    // the rhythm going.
    void SetTarget(int framesPerSecond);
    int target() const { return target_; }

    // Seconds to wait, given the clock's reading (seconds) at the end of a frame.
    double Wait(double now);

private:
    int target_ = 0;
    double period_ = 0.0;
    double next_ = 0.0;
    bool started_ = false;
};

}  // namespace platform
