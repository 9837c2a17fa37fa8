#pragma once

#include <vector>

#include "platform/Math.h"

namespace platform {

// What the outside world tells the app in one frame: a window's SDL events, or the
// steps of a headless script. Pointer positions are already in canvas units.
struct PlatformEvent {
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        BackKey,    // released this frame (Escape)
        Key,        // a game key released this frame: `key` names it
        AppPause,   // minimised or hidden: the player cannot see the app
        AppResume,  // shown again
        FocusLost,  // another window took the keyboard and pointer; the app stays visible
        ToggleFullscreen,
        Quit,
    };
    Type type = Type::PointerMove;
    Vec2 position;
    // For Key: 'h' the hint key, '<' and '>' the left and right arrows.
    char key = '\0';
};

class EventSource {
public:
    virtual ~EventSource() = default;
    // Appends this frame's events in the order they happened.
    virtual void Poll(std::vector<PlatformEvent>& out) = 0;
};

}  // namespace platform
