/*
 * Turns SDL's game controller events into the app's pad events. The list of open controllers,
 * keyed by SDL's instance id, is the state kept between calls: an added event opens a controller
 * and enters it, a removed event closes it and takes it out, and button or axis events from an id
 * not in the list are dropped. Translate returns true for the controller event types it handles,
 * even when they yield nothing, so the caller need only look at the rest.
 */
#include "platform/sdl/SdlGamepads.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/sdl/SdlSubsystem.h"
#include "platform/system/Log.h"

namespace platform {

namespace {

// A trigger is reported as a button with two thresholds, so a finger resting near one of them does
// not send a stream of presses. Readings of 16000, 17000, 10000 and 8000 give nothing, a press,
// nothing (still held) and a release.
constexpr Sint16 kTriggerPressed = 16384;
constexpr Sint16 kTriggerLetGo = 8192;

// Buttons outside this list give None, which Translate drops.
PadButton ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return PadButton::None;
    }
}

}  // namespace

struct SdlGamepads::Impl {
    struct Open {
        SDL_JoystickID id = -1;
        // Open until the removed event or ~SdlGamepads closes it; copying or erasing an entry does
        // not.
        SDL_GameController* controller = nullptr;
        bool leftTrigger = false;
        bool rightTrigger = false;
    };

    SdlSubsystem subsystem{SDL_INIT_GAMECONTROLLER};
    std::vector<Open> open;

    // The pointer leads into the vector, so it holds only until an entry is added or removed.
    Open* Find(SDL_JoystickID id) {
        const auto at =
            std::find_if(open.begin(), open.end(), [id](const Open& o) { return o.id == id; });
        return at == open.end() ? nullptr : &*at;
    }
};

SdlGamepads::SdlGamepads() : impl_(std::make_unique<Impl>()) {
    if (!impl_->subsystem.ok()) {
        Log::Warning("No gamepads: SDL's game controllers did not start: " +
                     impl_->subsystem.error());
    }
}

// Controllers are closed here, before impl_ and the subsystem within it are destroyed.
SdlGamepads::~SdlGamepads() {
    for (const Impl::Open& o : impl_->open)
        SDL_GameControllerClose(o.controller);
}

bool SdlGamepads::Translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
    using Type = PlatformEvent::Type;
    Impl& m = *impl_;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // Those present at the start come as added too; one already open is not again.
            SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
            if (!controller) {
                Log::Warning(std::string("A gamepad could not be opened: ") + SDL_GetError());
                return true;
            }
            // In an added event, which is a device index, and that can change as devices come and
            // go. The instance id stays with the controller while it is plugged in and is what its
            // later events carry.
            const SDL_JoystickID id =
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            if (m.Find(id)) {
                // SDL counts the opens of a controller, so this undoes only the one just made and
                // the listed handle stays open.
                SDL_GameControllerClose(controller);
                return true;
            }
            m.open.push_back({id, controller});
            const char* name = SDL_GameControllerName(controller);
            Log::Info(std::string("Gamepad plugged in: ") + (name ? name : "unnamed"));
            out.push_back(PlatformEvent::Pad(Type::PadAdded, id));
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const SDL_JoystickID id = e.cdevice.which;
            Impl::Open* o = m.Find(id);
            if (!o) return true;
            // o points into the list, so the controller is closed before its entry is erased.
            SDL_GameControllerClose(o->controller);
            std::erase_if(m.open, [id](const Impl::Open& x) { return x.id == id; });
            Log::Info("Gamepad unplugged");
            out.push_back(PlatformEvent::Pad(Type::PadRemoved, id));
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const PadButton button = ButtonOf(e.cbutton.button);
            if (button == PadButton::None || !m.Find(e.cbutton.which)) return true;
            out.push_back(
                PlatformEvent::Pad(e.type == SDL_CONTROLLERBUTTONDOWN ? Type::PadDown : Type::PadUp,
                                   e.cbutton.which, button));
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Impl::Open* o = m.Find(e.caxis.which);
            if (!o) return true;
            const Sint16 value = e.caxis.value;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                case SDL_CONTROLLER_AXIS_LEFTY:
                    // Stick values run from -32768 to 32767, so the lowest would come out just
                    // below -1 without the clamp; 16384 gives about 0.5. No dead zone is applied,
                    // so small drift around the centre is passed on too.
                    out.push_back(PlatformEvent::Stick(
                        o->id,
                        e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? PadAxis::LeftX : PadAxis::LeftY,
                        std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f)));
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
                    const bool left = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
                    bool& pulled = left ? o->leftTrigger : o->rightTrigger;
                    const bool now = pulled ? value >= kTriggerLetGo : value >= kTriggerPressed;
                    if (now == pulled) break;
                    pulled = now;
                    out.push_back(PlatformEvent::Pad(
                        now ? Type::PadDown : Type::PadUp, o->id,
                        left ? PadButton::LeftTrigger : PadButton::RightTrigger));
                    break;
                }
                // The right stick's axes end here: handled, but with no event.
                default:
                    break;
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace platform
