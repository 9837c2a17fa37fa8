#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/DisplayCheck.h"

namespace plinkora {
namespace {

using Env = std::map<std::string, std::string>;

std::optional<std::string> ProblemWith(const Env& env, bool drivesItself = false) {
    return DisplayCheck::Problem(
        [&](std::string_view name) -> std::optional<std::string> {
            const auto it = env.find(std::string(name));
            if (it == env.end()) return std::nullopt;
            return it->second;
        },
        drivesItself);
}

struct Case {
    const char* name;
    Env env;
    const char* problem;  // a part of the one line, or null when a window may be seen
};

TEST(DisplayCheck, AWindowRunNeedsADisplayAndADriverThatShowsIt) {
    const Case cases[] = {
        {"nothing set", {}, "neither DISPLAY nor WAYLAND_DISPLAY"},
        {"both empty", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, "neither DISPLAY"},
        {"X11", {{"DISPLAY", ":0"}}, nullptr},
        {"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, nullptr},
        {"offscreen", {{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "offscreen"}}, "offscreen"},
        {"dummy in capitals", {{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "DUMMY"}}, "DUMMY"},
        {"dummy reading the console's input", {{"SDL_VIDEODRIVER", "evdev"}}, "evdev"},
        {"offscreen as the fallback",
         {{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "x11,offscreen"}},
         "x11,offscreen"},
        // A console driver named outright needs no display server.
        {"kmsdrm on a console", {{"SDL_VIDEODRIVER", "kmsdrm"}}, nullptr},
        {"an empty driver list is none", {{"SDL_VIDEODRIVER", ""}}, "neither DISPLAY"},
        // SDL matches names exactly, so it would never pick this one.
        {"a name SDL does not know",
         {{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", " offscreen"}},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> problem = ProblemWith(c.env);
        ASSERT_EQ(problem.has_value(), c.problem != nullptr) << problem.value_or("");
        if (!problem) continue;
        EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        EXPECT_NE(problem->find("--headless"), std::string::npos) << *problem;
    }
}

// A script or autoplay may ask for a driver that shows nothing (it ends by itself), but not
// run where SDL would fall back to one for want of a display.
TEST(DisplayCheck, ARunThatDrivesItselfMayNameAnInvisibleDriver) {
    EXPECT_FALSE(ProblemWith({{"SDL_VIDEODRIVER", "dummy"}}, true));
    EXPECT_FALSE(ProblemWith({{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "offscreen"}}, true));
    EXPECT_TRUE(ProblemWith({}, true));
    EXPECT_TRUE(ProblemWith({{"SDL_VIDEODRIVER", "dummy"}}, false));
}

TEST(DisplayCheck, TheDriverListIsQuotedOnOneLine) {
    const auto problem =
        ProblemWith({{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "x11\n[error] forged,dummy"}});
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->find('\n'), std::string::npos) << *problem;
}

}  // namespace
}  // namespace plinkora
