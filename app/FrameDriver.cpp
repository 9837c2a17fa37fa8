#include "app/FrameDriver.h"

#include <chrono>
#include <iomanip>
#include <sstream>
#include <thread>

#include "app/SceneProbe.h"
#include "platform/routines/Time.h"
#include "platform/scene/GameObject.h"

namespace plinkora {

namespace {

// A simulated frame is 1/60 s, which sums to a hair under a whole number of seconds.
constexpr double kTimeSlack = 1e-6;
// What a worker brings late reaches the game within a few frames; this is ample.
constexpr double kTakeInSeconds = 1.0;

using Type = platform::PlatformEvent::Type;

std::string Seconds(double s) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(s < 10 ? 1 : 0) << s << " s";
    return text.str();
}

}  // namespace

bool FrameDriver::Step() {
    run_.frameWanted = false;
    // Each task runs until it waits for a frame, awaits another task (which runs next) or
    // ends (its awaiting task runs next); the loop takes them in turn.
    while (run_.next && !run_.frameWanted) {
        // Not const: libc++'s experimental handle resumes only through a non-const one.
        platform::coro::coroutine_handle<> next = run_.next;
        next.resume();
    }
    if (!run_.frameWanted) return false;
    if (!frame_()) stopped_ = true;
    return true;
}

FrameTask<bool> FrameDriver::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        if (const bool ok = co_await Frame(); !ok) co_return false;
    }
    co_return true;
}

FrameTask<bool> FrameDriver::Wait(double seconds) {
    const double end = platform::Time::unscaledTimeAsDouble() + seconds - kTimeSlack;
    while (platform::Time::unscaledTimeAsDouble() < end) {
        if (const bool ok = co_await Frame(); !ok) co_return false;
    }
    co_return true;
}

FrameTask<bool> FrameDriver::Until(std::function<bool()> done, double timeout) {
    const double end = platform::Time::unscaledTimeAsDouble() + timeout - kTimeSlack;
    while (!done()) {
        if (platform::Time::unscaledTimeAsDouble() >= end) {
            lastWait_ = Seconds(timeout) + " of game time";
            co_return false;
        }
        if (const bool ok = co_await Frame(); !ok) {
            lastWait_ = "the game stopped running";
            co_return false;
        }
    }
    co_return true;
}

FrameTask<bool> FrameDriver::UntilWorker(std::function<bool()> done,
                                         std::function<std::string()> busy, double timeout,
                                         double realSeconds) {
    const auto began = std::chrono::steady_clock::now();
    double end = platform::Time::unscaledTimeAsDouble() + timeout - kTimeSlack;
    bool workedLate = false;
    while (!done()) {
        if (platform::Time::unscaledTimeAsDouble() >= end) {
            const std::string worker = busy ? busy() : std::string();
            const double waited =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            // A worker that finished past the timeout hands its result to the frames: they
            // get a moment of game time to take it in.
            if (worker.empty() && workedLate) {
                workedLate = false;
                end = platform::Time::unscaledTimeAsDouble() + kTakeInSeconds;
                continue;
            }
            workedLate = !worker.empty();
            if (worker.empty() || waited >= realSeconds) {
                lastWait_ = Seconds(timeout) + " of game time";
                if (!worker.empty())
                    lastWait_ += " and " + Seconds(waited) + " of real time for " + worker;
                co_return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (const bool ok = co_await Frame(); !ok) {
            lastWait_ = "the game stopped running";
            co_return false;
        }
    }
    co_return true;
}

FrameTask<bool> FrameDriver::Send(Type type, platform::Vec2 at) {
    events_.Push({type, at});
    co_return co_await Frame();
}

FrameTask<bool> FrameDriver::SendKey(platform::Key key) {
    events_.Push({Type::KeyPress, {}, key});
    co_return co_await Frame();
}

FrameTask<bool> FrameDriver::SendPad(platform::PlatformEvent event) {
    events_.Push(event);
    co_return co_await Frame();
}

FrameTask<bool> FrameDriver::PressPad(platform::PadButton button, double hold) {
    using platform::PlatformEvent;
    if (const bool ok = co_await SendPad(PlatformEvent::Pad(Type::PadDown, 0, button)); !ok)
        co_return false;
    if (hold > 0.0) {
        if (const bool ok = co_await Wait(hold); !ok) co_return false;
    }
    co_return co_await SendPad(PlatformEvent::Pad(Type::PadUp, 0, button));
}

FrameTask<bool> FrameDriver::Stick(platform::Vec2 at) {
    events_.Push(platform::PlatformEvent::Stick(0, platform::PadAxis::LeftX, at.x));
    events_.Push(platform::PlatformEvent::Stick(0, platform::PadAxis::LeftY, at.y));
    co_return co_await Frame();
}

FrameTask<bool> FrameDriver::Drag(platform::Vec2 from, platform::Vec2 to, int steps) {
    if (const bool ok = co_await Send(Type::PointerDown, from); !ok) co_return false;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        if (const bool ok = co_await Send(
                Type::PointerMove, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            !ok) {
            co_return false;
        }
    }
    co_return co_await Send(Type::PointerUp, to);
}

FrameTask<bool> FrameDriver::Click(const platform::GameObject& object) {
    // The centre now: the object may be gone by the time the press is let go.
    const platform::Vec2 at = SceneProbe::Centre(object);
    if (const bool ok = co_await Send(Type::PointerDown, at); !ok) co_return false;
    co_return co_await Send(Type::PointerUp, at);
}

}  // namespace plinkora
