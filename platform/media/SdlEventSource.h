#pragma once

#include <vector>

#include "platform/PlatformEvent.h"

namespace platform {

class SdlRenderer;

// The window's SDL events as the app's events: the left mouse button (and touches, which
// SDL reports as mouse) as pointer down, move and up in canvas units; Escape or the
// Android back key released as BackKey; focus lost or minimised as AppPause and focus
// regained or restored as AppResume, each only when the state changes; F11 as
// ToggleFullscreen, after the window has already been switched; closing the window as one
// Quit per poll. Consecutive pointer moves within one poll are merged into the last.
class SdlEventSource final : public EventSource {
public:
    explicit SdlEventSource(SdlRenderer& renderer) : renderer_(renderer) {}
    void Poll(std::vector<PlatformEvent>& out) override;

private:
    SdlRenderer& renderer_;
    bool paused_ = false;
};

}  // namespace platform
