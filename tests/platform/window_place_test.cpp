/*
 * Checks that a remembered window place is fitted to the screens at hand and survives a trip
 * through its JSON file. The first test runs a table of wanted and expected areas through Fit,
 * which returns a new place. The second drives Save and Load on one path in a scratch folder:
 * first with nothing there, then with a good place, then with contents that must be refused.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/system/WindowPlace.h"
#include "tests/platform/media/LogListener.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

using Area = WindowPlace::Area;

}  // namespace

// GoogleTest finds this by argument-dependent lookup, which does not look inside an unnamed
// namespace, so both printers stand in platform itself. {100, 50, 540, 960} prints as
// 540x960+100+50.
void PrintTo(const WindowPlace::Area& a, std::ostream* out) {
    *out << a.width << "x" << a.height << "+" << a.x << "+" << a.y;
}

void PrintTo(const WindowPlace& p, std::ostream* out) {
    PrintTo(p.normal, out);
    *out << (p.fullscreen ? " fullscreen" : "") << (p.maximized ? " maximized" : "");
}

namespace {

struct FitCase {
    const char* name;
    Area wanted;
    Area placed;
};

TEST(WindowPlace, FitKeepsTheWindowOnAScreenAtASaneSize) {
    // A primary screen with a panel along its bottom, a second to its right and a third,
    // smaller than the window's minimum, to its left.
    const std::vector<Area> screens = {
        {0, 0, 1920, 1050}, {1920, 0, 1280, 1024}, {-200, 0, 200, 300}};
    // The window's centre picks its screen: from x 1600 it is 1600 + 270 = 1870, still on the
    // primary, so x is pulled back to 1920 - 540 = 1380. From 1700 it is 1970, on the second.
    // Centring gives (1920 - 540) / 2 = 690 and (1050 - 960) / 2 = 45. In the last row the minimum
    // wins over the screen's size, and the window starts at that screen's top left corner.
    const FitCase cases[] = {
        {"on the primary", {100, 50, 540, 960}, {100, 50, 540, 960}},
        {"on the second screen", {2000, 50, 540, 960}, {2000, 50, 540, 960}},
        {"off every screen: centred on the primary", {-5000, 100, 540, 960}, {690, 45, 540, 960}},
        {"below every screen", {100, 4000, 540, 960}, {690, 45, 540, 960}},
        {"over the primary's right edge", {1600, 100, 540, 960}, {1380, 90, 540, 960}},
        {"centre on the second: moved wholly onto it", {1700, 100, 540, 960}, {1920, 64, 540, 960}},
        {"larger than its screen", {-100, -100, 4000, 1300}, {0, 0, 1920, 1050}},
        {"smaller than the minimum", {100, 100, 100, 100}, {100, 100, 270, 480}},
        {"on a screen smaller than the minimum", {-150, 50, 100, 100}, {-200, 0, 270, 480}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlace fitted = WindowPlace{c.wanted, true, false}.Fit(screens, 270, 480);
        EXPECT_EQ(fitted.normal, c.placed);
        EXPECT_TRUE(fitted.fullscreen);
        EXPECT_FALSE(fitted.maximized);
    }
    // Screens that cannot be read leave the place as it was, at least the minimum.
    const WindowPlace unread{{5, 6, 100, 900}};
    // The width is raised from 100 to 270; the height of 900 is above 480 already and stays.
    EXPECT_EQ(unread.Fit({}, 270, 480).normal, (Area{5, 6, 270, 900}));
}

TEST(WindowPlace, SavedPlacesReadBackAndUnusableFilesAreSetAside) {
    const plinkora_test::TempDir dir;
    const auto file = dir / "config" / "window.json";
    EXPECT_FALSE(WindowPlace::Load(file)) << "no file yet";

    // A negative x is a valid place, as on a screen left of the primary. Both flags are on, so one
    // lost on the way would not pass for a default.
    const WindowPlace saved{{-1200, 30, 600, 1000}, true, true};
    ASSERT_TRUE(saved.Save(file)) << "the folder is made as needed";
    EXPECT_EQ(WindowPlace::Load(file), saved);

    const char* unusable[] = {
        "",
        "not json",
        "[540, 960]",
        R"({"x": 1, "y": 2, "width": 540})",
        R"({"x": 1, "y": 2, "width": 0, "height": 960})",
        R"({"x": 1, "y": 2, "width": "540", "height": 960})",
        R"({"x": 1.5, "y": 2, "width": 540, "height": 960})",
        R"({"x": 1, "y": 2, "width": 540, "height": 1000000000000})",
        R"({"x": -99999, "y": 2, "width": 540, "height": 960})",
    };
    for (const char* text : unusable) {
        SCOPED_TRACE(text);
        plinkora_test::WriteFile(file, text);
        const test::LogListener log;
        EXPECT_FALSE(WindowPlace::Load(file));
        EXPECT_TRUE(log.Has(LogLevel::Warning, "is not usable"));
    }
    // Flags of the wrong kind count as off; the place itself stands.
    plinkora_test::WriteFile(
        file, R"({"x": 1, "y": 2, "width": 540, "height": 960, "fullscreen": "yes"})");
    EXPECT_EQ(WindowPlace::Load(file), (WindowPlace{{1, 2, 540, 960}, false, false}));

    // A folder that cannot be made: false, and a line saying why.
    plinkora_test::WriteFile(dir / "plain", "a file, not a folder");
    const test::LogListener log;
    EXPECT_FALSE(saved.Save(dir / "plain" / "window.json"));
    // Either level will do; the test only asks that the failure is not silent.
    EXPECT_GT(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace platform
