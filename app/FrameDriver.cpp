/*
 * Each helper queues its input and then runs whole frames through Frame, the one place that calls
 * the app. Once the app says stop, Frame returns false from then on, and the loops and gestures
 * built on it end early with false.
 */
#include "app/FrameDriver.h"

#include "app/SceneProbe.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace plinkora {

namespace {

// A simulated frame is 1/60 s, which sums to a hair under a whole number of seconds.
constexpr double kTimeSlack = 1e-6;

using Type = platform::PlatformEvent::Type;

}  // namespace

bool FrameDriver::Frame() {
    if (stopped_) return false;
    events_.EndFrame();
    if (!frame_()) stopped_ = true;
    return !stopped_;
}

bool FrameDriver::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        if (!Frame()) return false;
    }
    return true;
}

bool FrameDriver::Wait(double seconds) {
    // Sixty frames add up to slightly less than 1 s; without the slack, waiting one second would
    // take a 61st frame.
    const double end = platform::Time::unscaledTimeAsDouble() + seconds - kTimeSlack;
    while (platform::Time::unscaledTimeAsDouble() < end) {
        if (!Frame()) return false;
    }
    return true;
}

bool FrameDriver::Until(const std::function<bool()>& done, double timeout) {
    const double end = platform::Time::unscaledTimeAsDouble() + timeout - kTimeSlack;
    while (!done()) {
        // The condition is tested before the clock, so one that comes true in the last frame still
        // counts.
        if (platform::Time::unscaledTimeAsDouble() >= end || !Frame()) return false;
    }
    return true;
}

bool FrameDriver::Send(Type type, platform::Vec2 at) {
    events_.Push({type, at});
    return Frame();
}

bool FrameDriver::SendKey(platform::Key key) {
    events_.Push({Type::KeyPress, {}, key});
    return Frame();
}

bool FrameDriver::Drag(platform::Vec2 from, platform::Vec2 to, int steps) {
    if (!Send(Type::PointerDown, from)) return false;
    // With 4 steps t is 0.25, 0.5, 0.75 and 1, so the last move is already at the target when the
    // pointer goes up; the drag takes steps + 2 frames.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        if (!Send(Type::PointerMove,
                  {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t})) {
            return false;
        }
    }
    return Send(Type::PointerUp, to);
}

bool FrameDriver::Click(const platform::GameObject& object) {
    const platform::Vec2 at = SceneProbe::Centre(object);
    return Send(Type::PointerDown, at) && Send(Type::PointerUp, at);
}

}  // namespace plinkora
