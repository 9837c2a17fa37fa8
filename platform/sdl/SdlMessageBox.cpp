/*
 * Shows a warning through SDL's simple message box, turning its status code into a bool.
 */
#include "platform/sdl/SdlMessageBox.h"

#include <SDL.h>

#include "platform/system/Log.h"

namespace platform {

bool SdlMessageBox::Warn(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr) !=
        0) {
        // SDL_GetError holds only the latest failure, so read it before another SDL call.
        Log::Warning(std::string("the message box could not be shown: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace platform
