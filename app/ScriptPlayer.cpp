/*
 * Runs a parsed script one step at a time as a coroutine: Play walks the steps, and PlayStep turns
 * each into calls on the frame driver, whose awaited result becomes the step's own. Object names
 * are looked up when their step is reached, so a step works on the scene as the earlier ones left
 * it. A failing step returns false and may leave its reason empty; Play then adds the step's
 * number and text and makes the one message the caller gets.
 */
#include "app/ScriptPlayer.h"

#include <sstream>

#include "app/SceneProbe.h"
#include "app/StateDump.h"
#include "platform/files/OutsideJson.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Log.h"

namespace plinkora {

namespace {

using Type = platform::PlatformEvent::Type;

Type PointerType(ScriptStep::PointerAction action) {
    switch (action) {
        case ScriptStep::PointerAction::Down:
            return Type::PointerDown;
        case ScriptStep::PointerAction::Up:
            return Type::PointerUp;
        case ScriptStep::PointerAction::Move:
            break;
    }
    // Also the answer for a value outside the enum, so that every path returns a type.
    return Type::PointerMove;
}

// Why a touch at the object's centre would not reach it.
// The name as the script gave it, cut short: a message never echoes a megabyte.
std::string NotTouchable(const std::string& name) {
    // Looked up again at the moment of failure, so the message tells how things stand now and not
    // when a wait began.
    const platform::GameObject* object = SceneProbe::Find(name);
    const std::string quoted = platform::OutsideJson::QuotedText(name);
    if (!object) return "no active object is named " + quoted;
    return quoted + " is covered or not hit-testable at its centre";
}

}  // namespace

FrameTask<bool> ScriptPlayer::Play(const Script& script, std::string& error) {
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        // Fresh for each step: if it is still empty after a failure, the step gave no reason of
        // its own.
        std::string why;
        if (const bool ok = co_await PlayStep(script.steps[i], why); !ok) {
            // The app ending itself (its quit dialog) is where such a script ends.
            if (driver_.stopped() && platform::Runtime::Current().quitRequested()) {
                // Steps are counted from 1 in messages: i = 2 is reported as step 3.
                platform::Log::Info("the app quit during step " + std::to_string(i + 1));
                co_return true;
            }
            if (why.empty()) why = "the app stopped";
            error =
                "step " + std::to_string(i + 1) + " " + script.steps[i].text + " failed: " + why;
            co_return false;
        }
    }
    co_return true;
}

FrameTask<bool> ScriptPlayer::PlayStep(const ScriptStep& step, std::string& error) {
    using Kind = ScriptStep::Kind;
    switch (step.kind) {
        case Kind::Frames:
            co_return co_await driver_.Frames(step.frames);
        case Kind::Wait:
            co_return co_await driver_.Wait(step.seconds);
        case Kind::Until: {
            // The name is looked up on each call, so an object that appears during the wait
            // counts. The lambda refers to step, which must live until the wait ends.
            const bool reached = co_await driver_.Until(
                [&step] { return SceneProbe::IsHitTestable(step.object); }, step.seconds);
            // After a stop the error stays empty, so that Play can take a quit for success or say
            // that the app stopped.
            if (!reached && !driver_.stopped()) {
                std::ostringstream why;
                why << "time-out after " << step.seconds << " s: " << NotTouchable(step.object);
                error = why.str();
            }
            co_return reached;
        }
        case Kind::Pointer:
            co_return co_await driver_.Send(PointerType(step.pointer), step.at);
        case Kind::Drag:
            co_return co_await driver_.Drag(step.at, step.to, step.steps);
        case Kind::Click: {
            // A click does not wait: an object that takes time to appear needs an until step
            // before it.
            const platform::GameObject* object = SceneProbe::Find(step.object);
            if (!object || !SceneProbe::IsHitTestable(*object)) {
                error = NotTouchable(step.object);
                co_return false;
            }
            co_return co_await driver_.Click(*object);
        }
        case Kind::Key:
            if (step.key == platform::Key::None) co_return co_await driver_.Send(Type::BackKey);
            co_return co_await driver_.SendKey(step.key);
        case Kind::Pad:
            co_return co_await driver_.PressPad(step.button, step.seconds);
        case Kind::Plug:
            co_return co_await driver_.SendPad(platform::PlatformEvent::Pad(step.app, 0));
        case Kind::Stick:
            co_return co_await driver_.Stick(step.at);
        case Kind::App:
            co_return co_await driver_.Send(step.app);
        case Kind::Dump:
            // Takes no frame, so the line shows the state right after the step before; the flush
            // hands it to the reader while the script goes on.
            out_ << StateDump::Line() << '\n' << std::flush;
            co_return true;
        case Kind::Resize: {
            platform::Renderer* renderer = platform::Runtime::Current().renderer();
            if (!renderer || !renderer->ResizeWindow(step.width, step.height)) {
                error = "this run has no window to resize";
                co_return false;
            }
            // Lets a frame pass, so that the next step does not run in the same frame as the
            // resize.
            co_return co_await driver_.Frame();
        }
    }
    // Each kind returns inside the switch; a value outside the enum would end here as a failed
    // step.
    co_return false;
}

}  // namespace plinkora
