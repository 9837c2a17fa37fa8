/*
 * Judges from environment variables whether a player could see the window, and returns a sentence
 * to show or nothing when it finds no problem. A non-empty SDL_VIDEODRIVER settles the answer
 * alone; the display variables count just without one. The shorter overload passes the process
 * environment to the longer, which takes any lookup function.
 */
#include "app/DisplayCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "app/OneLine.h"

namespace plinkora {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The unsigned char matters: tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool Set(const platform::Folders::Environment& env, std::string_view name) {
    const std::optional<std::string> value = env(name);
    // A variable set to an empty string counts as unset.
    return value && !value->empty();
}

}  // namespace

std::optional<std::string> DisplayCheck::Problem(const platform::Folders::Environment& env,
                                                 bool drivesItself) {
    if (const std::optional<std::string> drivers = env("SDL_VIDEODRIVER");
        drivers && !drivers->empty()) {
        if (drivesItself) return std::nullopt;
        // SDL tries each driver of the comma-separated list in turn, as it names them.
        std::string_view rest = *drivers;
        // For "x11,wayland" the first pass takes "x11" and leaves "wayland"; the second finds no
        // comma, takes all that is left and empties the rest, which ends the loop.
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            const std::string name = Lower(rest.substr(0, comma));
            if (name == "offscreen" || name == "dummy" || name == "evdev") {
                return "SDL_VIDEODRIVER=" + OneLine(*drivers) + " runs the game where nobody " +
                       "sees it; unset it to play in a window, or use --headless";
            }
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
        return std::nullopt;
    }
    if (!Set(env, "DISPLAY") && !Set(env, "WAYLAND_DISPLAY")) {
        return "no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
               "start it from a desktop session, or use --headless";
    }
    return std::nullopt;
}

std::optional<std::string> DisplayCheck::Problem(bool drivesItself) {
    return Problem(
        [](std::string_view name) -> std::optional<std::string> {
            // The name is copied because a string_view need not end in the null getenv needs.
            const char* value = std::getenv(std::string(name).c_str());
            if (!value) return std::nullopt;
            return std::string(value);
        },
        drivesItself);
}

}  // namespace plinkora
