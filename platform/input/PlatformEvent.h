#pragma once

#include <vector>

#include "platform/scene/Math.h"

namespace platform {

// The keys the game plays with; Shift+Tab is a key of its own. The last ones no keyboard
// has: a game controller's moves, which Gamepad turns its buttons into.
enum class Key {
    None,
    Digit1,
    Digit2,
    Digit3,
    Tab,
    ShiftTab,
    Left,
    Right,
    Up,
    Down,
    Enter,
    Space,
    Escape,
    B,
    C,
    X,
    H,
    PieceNext,      // the next tray piece held, going round
    PiecePrevious,  // the one before
    FocusUp,        // the focus ring to the nearest button that way
    FocusDown,
    FocusLeft,
    FocusRight,
    FocusShow,  // the focus ring on the first button, when it is on none
};

// A game controller's buttons as SDL's controllers and the browser's standard gamepad both
// name them, after an Xbox pad's: A the lower face button, B the right, X the left, Y the
// upper (SDL names a Nintendo pad's by their labels). The triggers come as buttons once
// pulled past half way.
enum class PadButton {
    None,
    A,
    B,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    LeftTrigger,
    RightTrigger,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};

// The left stick's axes, −1 to 1 as the pads report them: left and up negative.
enum class PadAxis { LeftX, LeftY };

// What the outside world tells the app in one frame: a window's SDL events, or the
// steps of a headless script. Pointer positions are already in canvas units.
struct PlatformEvent {
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        BackKey,    // released this frame (Escape)
        AppPause,   // minimised or hidden: the player cannot see the app
        AppResume,  // shown again
        FocusLost,  // another window took the keyboard and pointer; the app stays visible
        ToggleFullscreen,
        Quit,
        KeyPress,  // key pressed (or repeated by a held key); see Input for who gets it
        // A game controller, told apart by `pad`: plugged in, unplugged, a button pressed or
        // let go, the stick moved along one axis to `value`. See Gamepad for what they do.
        PadAdded,
        PadRemoved,
        PadDown,
        PadUp,
        PadStick,
    };
    Type type = Type::PointerMove;
    Vec2 position{};
    Key key = Key::None;
    int pad = 0;
    PadButton button = PadButton::None;
    PadAxis axis = PadAxis::LeftX;
    float value = 0.0f;

    // A pad's event: plugged in or out, or a button (for PadDown and PadUp).
    static PlatformEvent Pad(Type type, int pad, PadButton button = PadButton::None) {
        PlatformEvent event{type};
        event.pad = pad;
        event.button = button;
        return event;
    }
    static PlatformEvent Stick(int pad, PadAxis axis, float value) {
        PlatformEvent event{Type::PadStick};
        event.pad = pad;
        event.axis = axis;
        event.value = value;
        return event;
    }
};

class EventSource {
public:
    virtual ~EventSource() = default;
    // Appends this frame's events in the order they happened.
    virtual void Poll(std::vector<PlatformEvent>& out) = 0;
};

}  // namespace platform
