/*
 * Holds the SDL subsystems named by the flags for this object's lifetime.
 */
#include "platform/media/SdlSubsystem.h"

#include <SDL.h>

#include <string>

#include "platform/Log.h"

namespace platform {

SdlSubsystem::SdlSubsystem(std::uint32_t flags) : flags_(flags) {
    ok_ = SDL_InitSubSystem(flags) == 0;
    if (!ok_) Log::Error(std::string("SDL could not start: ") + SDL_GetError());
}

SdlSubsystem::~SdlSubsystem() {
    // After a failed start there is nothing to give back.
    if (!ok_) return;
    SDL_QuitSubSystem(flags_);
    // Waits until no other holder has a subsystem running.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace platform
