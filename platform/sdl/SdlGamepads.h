#pragma once

#include <memory>
#include <vector>

#include "platform/input/PlatformEvent.h"

union SDL_Event;

namespace platform {

// The game controllers through SDL's game controller API, for as long as it lives: each one
// opened when SDL reports it plugged in (those present at the start included) and closed
// when it goes, its events as the app's, the pad told apart by SDL's instance id:
// PadAdded and PadRemoved; the buttons Gamepad knows as PadDown and PadUp; the left stick as
// PadStick; a trigger as a button, pressed past half way and let go under a quarter.
// Without SDL's controller support the game plays on without pads (one log line).
class SdlGamepads {
public:
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // The app's events for one SDL event, appended to out; false when it is not a
    // controller's.
    bool Translate(const SDL_Event& event, std::vector<PlatformEvent>& out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
