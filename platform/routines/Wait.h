#pragma once

#include "platform/routines/Coroutine.h"

#include "platform/routines/Routine.h"

namespace platform {

// What a routine waits for: `co_await WaitForSeconds(0.5f);`. A wait always lasts at least
// into the next frame, except EndOfFrame, which resumes at step 8 of the current frame.
class Wait {
public:
    enum class Kind {
        GameSeconds,  // game time (scaled by Time::timeScale)
        RealSeconds,  // real time, whatever the time scale
        NextFrame,    // step 6 of the next frame
        EndOfFrame,   // step 8 of this frame (next frame when already past it)
    };

    constexpr Wait(Kind kind, double seconds) : kind_(kind), seconds_(seconds) {}

    Kind kind() const { return kind_; }
    double seconds() const { return seconds_; }

    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> routine) const noexcept;
    void await_resume() const noexcept {}

private:
    Kind kind_;
    double seconds_;
};

// Resumes at step 6 of the first frame whose game time has advanced by seconds.
constexpr Wait WaitForSeconds(float seconds) {
    return Wait(Wait::Kind::GameSeconds, seconds);
}
// The same in real (unscaled) time.
constexpr Wait WaitForSecondsRealtime(float seconds) {
    return Wait(Wait::Kind::RealSeconds, seconds);
}
constexpr Wait NextFrame() {
    return Wait(Wait::Kind::NextFrame, 0.0);
}
constexpr Wait EndOfFrame() {
    return Wait(Wait::Kind::EndOfFrame, 0.0);
}

}  // namespace platform
