/*
 * Reads, writes and fits the window's remembered rectangle and its two flags. Load needs all four
 * numbers present and in range, while a missing or odd flag merely counts as false. Fit works on a
 * copy and settles the screen first, then the size, then the position, since the position depends
 * on the final size.
 */
#include "platform/system/WindowPlace.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "platform/system/Folders.h"
#include "platform/system/Log.h"

namespace platform {
namespace {

using json = nlohmann::json;

// Window sides and positions beyond this are no desktop's (SDL's own limit is 16384).
constexpr int kMaxCoordinate = 1 << 15;

// The right and bottom edges lie outside, so a point where two screens meet belongs to only one of
// them.
bool Contains(const WindowPlace::Area& a, int x, int y) {
    return x >= a.x && y >= a.y && x < a.x + a.width && y < a.y + a.height;
}

// Nothing comes back for a missing key, a number outside lowest to kMaxCoordinate, or one written
// with a fraction, such as 800.0.
std::optional<int> Coordinate(const json& document, const char* key, int lowest) {
    const auto it = document.find(key);
    if (it == document.end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<long long>();
    if (value < lowest || value > kMaxCoordinate) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

std::optional<WindowPlace> WindowPlace::Load(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file);
    // Parses without exceptions: damaged text gives a discarded value, which is not an object, so
    // the four coordinates below stay empty and the check after them refuses the file.
    const json document = json::parse(in, nullptr, false);
    const auto x = document.is_object() ? Coordinate(document, "x", -kMaxCoordinate) : std::nullopt;
    const auto y = document.is_object() ? Coordinate(document, "y", -kMaxCoordinate) : std::nullopt;
    const auto w = document.is_object() ? Coordinate(document, "width", 1) : std::nullopt;
    const auto h = document.is_object() ? Coordinate(document, "height", 1) : std::nullopt;
    if (!x || !y || !w || !h) {
        Log::Warning("the window's place in " + file.string() +
                     " is not usable; the window opens at its default place");
        return std::nullopt;
    }
    WindowPlace place;
    place.normal = {*x, *y, *w, *h};
    // The type is tested first because value() throws when the key holds another type, such as a
    // string.
    place.fullscreen = document.value("fullscreen", json(false)).is_boolean() &&
                       document.value("fullscreen", false);
    place.maximized =
        document.value("maximized", json(false)).is_boolean() && document.value("maximized", false);
    return place;
}

bool WindowPlace::Save(const std::filesystem::path& file) const {
    const json document = {{"x", normal.x},
                           {"y", normal.y},
                           {"width", normal.width},
                           {"height", normal.height},
                           {"fullscreen", fullscreen},
                           {"maximized", maximized}};
    if (!Folders::Create(file.parent_path())) return false;
    // Beside the target, so that the rename stays within one folder and never has to copy between
    // file systems.
    const std::filesystem::path temporary = file.string() + ".new";
    {
        // The enclosing block closes the stream before the file is renamed.
        std::ofstream out(temporary, std::ios::trunc);
        out << document.dump() << "\n";
        // The text may sit in the buffer until now, so a full disk may show only at this flush.
        if (!out.flush()) {
            Log::Warning("cannot write the window's place to " + temporary.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        Log::Warning("cannot replace " + file.string() + ": " + ec.message());
        return false;
    }
    return true;
}

WindowPlace WindowPlace::Fit(const std::vector<Area>& screens, int minWidth, int minHeight) const {
    WindowPlace fitted = *this;
    Area& a = fitted.normal;
    if (screens.empty()) {
        a.width = std::max(a.width, minWidth);
        a.height = std::max(a.height, minHeight);
        return fitted;
    }
    // The centre picks the screen. With two screens 1920 wide side by side, a window at x 1800 and
    // 400 wide has its centre at 2000, so it belongs to the second and is moved to x 1920 below.
    const int cx = a.x + a.width / 2;
    const int cy = a.y + a.height / 2;
    const auto home = std::find_if(screens.begin(), screens.end(),
                                   [&](const Area& s) { return Contains(s, cx, cy); });
    const Area& screen = home != screens.end() ? *home : screens.front();
    // A screen smaller than the minimum still gets a window of the minimum size.
    a.width = std::clamp(a.width, minWidth, std::max(minWidth, screen.width));
    a.height = std::clamp(a.height, minHeight, std::max(minHeight, screen.height));
    if (home == screens.end()) {
        a.x = screen.x + (screen.width - a.width) / 2;
        a.y = screen.y + (screen.height - a.height) / 2;
        return fitted;
    }
    // The upper bound is the last left edge that keeps the window on the screen. The inner max
    // keeps that bound from falling below the lower one, which std::clamp forbids; a window wider
    // than its screen starts at the screen's left edge.
    a.x = std::clamp(a.x, screen.x, std::max(screen.x, screen.x + screen.width - a.width));
    a.y = std::clamp(a.y, screen.y, std::max(screen.y, screen.y + screen.height - a.height));
    return fitted;
}

}  // namespace platform
