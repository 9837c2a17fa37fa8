#pragma once

#include <string>

namespace platform {

// A modal message box of the desktop's, for a window run that ends before its window opens:
// the player who started the game from a menu sees no terminal. It needs neither SDL's video
// nor a window of the game's, and waits until the player closes it.
class SdlMessageBox {
public:
    // False, with a log line, when no box could be shown (no display, say).
    static bool Warn(const std::string& title, const std::string& text);
};

}  // namespace platform
