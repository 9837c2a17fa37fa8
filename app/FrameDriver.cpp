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

using Type = platform::PlatformEvent::Type;

std::string Seconds(double s) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(s < 10 ? 1 : 0) << s << " s";
    return text.str();
}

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
    const double end = platform::Time::unscaledTimeAsDouble() + seconds - kTimeSlack;
    while (platform::Time::unscaledTimeAsDouble() < end) {
        if (!Frame()) return false;
    }
    return true;
}

bool FrameDriver::Until(const std::function<bool()>& done, double timeout) {
    const double end = platform::Time::unscaledTimeAsDouble() + timeout - kTimeSlack;
    while (!done()) {
        if (platform::Time::unscaledTimeAsDouble() >= end) {
            lastWait_ = Seconds(timeout) + " of game time";
            return false;
        }
        if (!Frame()) {
            lastWait_ = "the game stopped running";
            return false;
        }
    }
    return true;
}

bool FrameDriver::UntilWorker(const std::function<bool()>& done,
                              const std::function<std::string()>& busy, double timeout,
                              double realSeconds) {
    const auto began = std::chrono::steady_clock::now();
    const double end = platform::Time::unscaledTimeAsDouble() + timeout - kTimeSlack;
    while (!done()) {
        if (platform::Time::unscaledTimeAsDouble() >= end) {
            const std::string worker = busy ? busy() : std::string();
            const double waited =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            if (worker.empty() || waited >= realSeconds) {
                lastWait_ = Seconds(timeout) + " of game time";
                if (!worker.empty())
                    lastWait_ += " and " + Seconds(waited) + " of real time for " + worker;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!Frame()) {
            lastWait_ = "the game stopped running";
            return false;
        }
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

bool FrameDriver::SendPad(const platform::PlatformEvent& event) {
    events_.Push(event);
    return Frame();
}

bool FrameDriver::PressPad(platform::PadButton button, double hold) {
    using platform::PlatformEvent;
    if (!SendPad(PlatformEvent::Pad(Type::PadDown, 0, button))) return false;
    if (hold > 0.0 && !Wait(hold)) return false;
    return SendPad(PlatformEvent::Pad(Type::PadUp, 0, button));
}

bool FrameDriver::Stick(platform::Vec2 at) {
    events_.Push(platform::PlatformEvent::Stick(0, platform::PadAxis::LeftX, at.x));
    events_.Push(platform::PlatformEvent::Stick(0, platform::PadAxis::LeftY, at.y));
    return Frame();
}

bool FrameDriver::Drag(platform::Vec2 from, platform::Vec2 to, int steps) {
    if (!Send(Type::PointerDown, from)) return false;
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
