#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace platform {

// Where the window stood when the game last closed, kept app-wide (not per board size) in a
// small JSON file: the size and position it has when neither fullscreen nor maximised, and
// whether it was either. Fit places a remembered window on the screens there are now.
struct WindowPlace {
    // A rectangle in the desktop's screen points.
    struct Area {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        constexpr bool operator==(const Area&) const = default;
    };

    Area normal;
    bool fullscreen = false;
    bool maximized = false;
    constexpr bool operator==(const WindowPlace&) const = default;

    // The file's place, or nothing when there is none, or with a log line when it cannot be
    // read or holds no usable window (damaged, a size below one point or beyond 2^15).
    static std::optional<WindowPlace> Load(const std::filesystem::path& file);
    // Replaces the file whole (a crash mid-write leaves the old one); false, with a log
    // line, when it cannot.
    bool Save(const std::filesystem::path& file) const;

    // The place on these screens (their usable areas, the primary first): on the screen
    // holding the window's centre, else centred on the primary; the size kept within that
    // screen and no smaller than the minimum, and the window moved wholly onto it.
    WindowPlace Fit(const std::vector<Area>& screens, int minWidth, int minHeight) const;
};

}  // namespace platform
