/*
 * Measures real frame lengths and sleeps out the rest of a frame, both from the same stored frame
 * start.
 */
#include "platform/routines/SteadyClock.h"

#include <thread>

namespace platform {

double SteadyClock::FrameDelta() {
    const Steady::time_point now = Steady::now();
    const double delta = started_ ? std::chrono::duration<double>(now - last_).count() : 0.0;
    last_ = now;
    started_ = true;
    return delta;
}

void SteadyClock::PaceFrame(int targetFps) {
    if (targetFps <= 0 || !started_) return;
    const auto frame = std::chrono::duration_cast<Steady::duration>(
        std::chrono::duration<double>(1.0 / targetFps));
    // A deadline already past returns at once, so a slow frame gets no added delay.
    std::this_thread::sleep_until(last_ + frame);
}

}  // namespace platform
