#pragma once

#include <vector>

#include "platform/input/PlatformEvent.h"
#include "platform/sdl/SdlGamepads.h"

namespace platform {

class SdlRenderer;

// The window's SDL events as the app's events: the left mouse button (and touches, which
// SDL reports as mouse) as pointer down, move and up in canvas units; the Android back key
// released as BackKey, Escape released as its KeyPress (the back key unless a component
// uses it); the game's other keys as KeyPress when pressed or repeated; minimised or hidden as
// AppPause and shown, restored or focused again as AppResume, each only when the state changes;
// focus lost as FocusLost, which ends a drag but does not pause (an alt-tab is no trip away); F11
// as ToggleFullscreen, after the window has already been switched; closing the window as one Quit
// per poll. An exposed window has the renderer draw its next frame even if nothing changed.
// Consecutive pointer moves within one poll are merged into the last. Game controllers come
// and go while it lives, their events among the others (see SdlGamepads).
class SdlEventSource final : public EventSource {
public:
    explicit SdlEventSource(SdlRenderer& renderer) : renderer_(renderer) {}
    void Poll(std::vector<PlatformEvent>& out) override;

private:
    SdlRenderer& renderer_;
    SdlGamepads pads_;
    bool paused_ = false;
};

}  // namespace platform
