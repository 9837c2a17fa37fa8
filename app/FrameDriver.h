#pragma once

#include <functional>
#include <string>

#include "platform/input/PlatformEvent.h"
#include "platform/input/ScriptedEventSource.h"
#include "platform/scene/Math.h"

namespace platform {
class GameObject;
}

namespace plinkora {

// Runs the app one frame at a time and feeds it input as a player would: the script
// driver and autoplay are written in terms of this.
class FrameDriver {
public:
    // frame runs one frame of the app and says whether it may go on (false once it was
    // asked to quit or its window closed). Input queued here reaches the next frame.
    FrameDriver(platform::ScriptedEventSource& events, std::function<bool()> frame)
        : events_(events), frame_(std::move(frame)) {}

    bool Frame();
    bool Frames(int count);
    // Runs frames until seconds of (unscaled) game time have passed.
    bool Wait(double seconds);
    // Runs frames until done() holds, checked before each; false when it still does not
    // after timeout seconds, or the app stopped (stopped() tells which).
    bool Until(const std::function<bool()>& done, double timeout);
    // As Until, for something a worker thread brings (a deal, a service's answer). A worker
    // keeps the machine's pace, not the frames', so past the timeout of game time the wait
    // goes on while busy() names a worker still at it, up to realSeconds of wall time from
    // the start of the wait, each frame first leaving the processor to it for a moment.
    // When it (or Until) gives up, lastWait() says how long it waited, and for what.
    bool UntilWorker(const std::function<bool()>& done, const std::function<std::string()>& busy,
                     double timeout, double realSeconds);
    const std::string& lastWait() const { return lastWait_; }

    // One event, then the frame that sees it.
    bool Send(platform::PlatformEvent::Type type, platform::Vec2 at = {});
    // One key press, then the frame that sees it.
    bool SendKey(platform::Key key);
    // One game controller event (pad 0 unless it says), then the frame that sees it.
    bool SendPad(const platform::PlatformEvent& event);
    // A pad button pressed, held for hold seconds (or the one frame), then let go.
    bool PressPad(platform::PadButton button, double hold = 0.0);
    // The left stick of pad 0 moved to at (each axis −1 to 1, up negative), then a frame.
    bool Stick(platform::Vec2 at);
    // Down at from, steps moves along the straight line, up at to: one frame each.
    bool Drag(platform::Vec2 from, platform::Vec2 to, int steps);
    // Down and up at the object's centre, a frame each.
    bool Click(const platform::GameObject& object);

    bool stopped() const { return stopped_; }

private:
    platform::ScriptedEventSource& events_;
    std::function<bool()> frame_;
    bool stopped_ = false;
    std::string lastWait_;
};

}  // namespace plinkora
