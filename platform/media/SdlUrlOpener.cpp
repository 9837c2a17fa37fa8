/*
 * Passes the URL to SDL and turns its result into a bool, logging SDL's reason on failure.
 */
#include "platform/media/SdlUrlOpener.h"

#include <SDL.h>

#include "platform/Log.h"

namespace platform {

bool SdlUrlOpener::Open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace platform
