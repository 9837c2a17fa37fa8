#pragma once

#include <optional>
#include <string>

#include "platform/system/Folders.h"

namespace plinkora {

// Whether a window run could be seen, judged from the environment alone, so that a run
// that could not ends before it takes the store, starts SDL's video or opens audio. There
// must be a display server to show on (DISPLAY or WAYLAND_DISPLAY), unless SDL_VIDEODRIVER
// names the drivers to use; for a run a player drives, none of those may be one that shows
// nothing (offscreen, dummy, evdev: dummy with the console's input), or SDL would run the game
// unseen. A run that drives itself (a script, autoplay, a frame count) may name such a driver
// on purpose: it ends by itself, and is how a window's layout is checked with no display.
class DisplayCheck {
public:
    // Why no window would be seen, as one line for stderr; nothing when it may be.
    static std::optional<std::string> Problem(const platform::Folders::Environment& env,
                                              bool drivesItself);
    static std::optional<std::string> Problem(bool drivesItself);
};

}  // namespace plinkora
