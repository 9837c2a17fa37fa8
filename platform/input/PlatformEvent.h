#pragma once

#include <vector>

#include "platform/scene/Math.h"

namespace platform {

// The keys the game plays with; Shift+Tab is a key of its own.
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
};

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
    };
    Type type = Type::PointerMove;
    Vec2 position;
    Key key = Key::None;
};

class EventSource {
public:
    virtual ~EventSource() = default;
    // Appends this frame's events in the order they happened.
    virtual void Poll(std::vector<PlatformEvent>& out) = 0;
};

}  // namespace platform
