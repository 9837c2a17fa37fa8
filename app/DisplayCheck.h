#pragma once

#include <optional>
#include <string>

#include "platform/Folders.h"

namespace plinkora {

// Whether a window run could be seen, judged from the environment alone, so that a run
// that could not ends before it takes the store, starts SDL's video or opens audio. There
// must be a display server to show on (DISPLAY or WAYLAND_DISPLAY), unless SDL_VIDEODRIVER
// names the drivers to use; none of those may be one that shows nothing (offscreen, dummy,
// evdev: dummy with the console's input), or SDL would run the game unseen.
class DisplayCheck {
public:
    // Why no window would be seen, as one line for stderr; nothing when it may be.
    static std::optional<std::string> Problem(const platform::Folders::Environment& env);
    static std::optional<std::string> Problem();
};

}  // namespace plinkora
