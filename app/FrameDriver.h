#pragma once

#include <functional>
#include <string>

#include "app/FrameTask.h"
#include "platform/input/PlatformEvent.h"
#include "platform/input/ScriptedEventSource.h"
#include "platform/scene/Math.h"

namespace platform {
class GameObject;
}

namespace plinkora {

// Runs the app one frame at a time and feeds it input as a player would: the script
// driver, autoplay and the app session's run are tasks written in terms of this. The waits
// are tasks (co_await them); each frame they wait for is one Step of whoever owns the loop.
class FrameDriver {
public:
    // frame runs one frame of the app and says whether it may go on (false once it was
    // asked to quit or its window closed). Input queued here reaches the next frame.
    FrameDriver(platform::ScriptedEventSource& events, std::function<bool()> frame)
        : events_(events), frame_(std::move(frame)) {}

    // Waits for one frame: true once it has run, false (at once) when the app has stopped.
    class NextFrame {
    public:
        explicit NextFrame(FrameDriver& driver) : driver_(driver) {}
        bool await_ready() const noexcept { return driver_.stopped_; }
        template <class P>
        void await_suspend(platform::coro::coroutine_handle<P> waiting) noexcept {
            driver_.events_.EndFrame();
            driver_.run_.next = waiting;
            driver_.run_.frameWanted = true;
        }
        bool await_resume() const noexcept { return !driver_.stopped_; }

    private:
        FrameDriver& driver_;
    };

    NextFrame Frame() { return NextFrame(*this); }
    FrameTask<bool> Frames(int count);
    // Runs frames until seconds of (unscaled) game time have passed.
    FrameTask<bool> Wait(double seconds);
    // Runs frames until done() holds, checked before each; false when it still does not
    // after timeout seconds, or the app stopped (stopped() tells which).
    FrameTask<bool> Until(std::function<bool()> done, double timeout);
    // As Until, for something a worker thread brings (a deal, a service's answer). A worker
    // keeps the machine's pace, not the frames', so past the timeout of game time the wait
    // goes on while busy() names a worker still at it, up to realSeconds of wall time from
    // the start of the wait, each frame first leaving the processor to it for a moment.
    // When it (or Until) gives up, lastWait() says how long it waited, and for what.
    FrameTask<bool> UntilWorker(std::function<bool()> done, std::function<std::string()> busy,
                                double timeout, double realSeconds);
    const std::string& lastWait() const { return lastWait_; }

    // One event, then the frame that sees it.
    FrameTask<bool> Send(platform::PlatformEvent::Type type, platform::Vec2 at = {});
    // One key press, then the frame that sees it.
    FrameTask<bool> SendKey(platform::Key key);
    // One game controller event (pad 0 unless it says), then the frame that sees it.
    FrameTask<bool> SendPad(platform::PlatformEvent event);
    // A pad button pressed, held for hold seconds (or the one frame), then let go.
    FrameTask<bool> PressPad(platform::PadButton button, double hold = 0.0);
    // The left stick of pad 0 moved to at (each axis −1 to 1, up negative), then a frame.
    FrameTask<bool> Stick(platform::Vec2 at);
    // Down at from, steps moves along the straight line, up at to: one frame each.
    FrameTask<bool> Drag(platform::Vec2 from, platform::Vec2 to, int steps);
    // Down and up at the object's centre, a frame each.
    FrameTask<bool> Click(const platform::GameObject& object);

    bool stopped() const { return stopped_; }

    // The loop's side. Begin makes task the one Step runs (the caller keeps it); Step runs it
    // up to the frame it waits for next, runs that frame, and says true, or says false, with
    // no frame run, once the task has ended. Run does it all, for a caller that may block.
    template <class T>
    void Begin(FrameTask<T>& task) {
        task.BeginIn(run_);
    }
    bool Step();
    template <class T>
    T Run(FrameTask<T> task) {
        Begin(task);
        while (Step()) {
        }
        return task.Take();
    }

private:
    platform::ScriptedEventSource& events_;
    std::function<bool()> frame_;
    FrameRun run_;
    bool stopped_ = false;
    std::string lastWait_;
};

}  // namespace plinkora
