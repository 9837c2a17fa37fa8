/*
 * Searches PATH for the launcher before handing a URL to SDL; a missing launcher and an SDL error
 * each end in a warning and a false return.
 */
#include "platform/sdl/SdlUrlOpener.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/system/Log.h"

namespace platform {

namespace {

// What SDL_OpenURL runs on Linux.
constexpr const char* kLauncher = "xdg-open";

}  // namespace

bool SdlUrlOpener::OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view folders(path);
    while (true) {
        // With no colon left, find gives npos and substr takes the whole rest, so the last folder
        // is still tested before the loop ends: "/usr/bin:/bin" yields "/usr/bin", then "/bin".
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        // An empty entry is the current folder; a launcher is never looked for there.
        if (!folder.empty()) {
            const std::string candidate = std::string(folder) + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0) return true;
        }
        if (colon == std::string_view::npos) return false;
        folders.remove_prefix(colon + 1);
    }
}

bool SdlUrlOpener::Open(const std::string& url) {
    if (!OnPath(kLauncher)) {
        Log::Warning("No web browser to open " + url + ": no " + kLauncher +
                     " on the PATH to hand it to one");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace platform
