#include <gtest/gtest.h>
#include <sys/wait.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/VirtualDesktop.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

// The game's window as a desktop shows it: on a virtual display of the test's own, managed
// by openbox, looked at with the X tools a player's desktop would use.
namespace {

namespace fs = std::filesystem;
using plinkora_test::Lines;
using plinkora_test::Outcome;
using plinkora_test::ReadFile;
using plinkora_test::VirtualDesktop;
using plinkora_test::Words;

struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Geometry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Geometry& g) {
    return out << g.width << "x" << g.height << "+" << g.x << "+" << g.y;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

class WindowProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktop_.installed()) GTEST_SKIP() << desktop_.why();
        ASSERT_TRUE(desktop_.ready()) << desktop_.why();
    }
    void TearDown() override {
        for (const auto& [pid, scratch] : running_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Starts the game on the desktop, its output in a scratch folder of that name.
    pid_t Start(const std::string& name, Words args) {
        args.insert(args.begin(), {"--data-dir", (dir_ / "run").string()});
        const fs::path scratch = dir_ / name;
        fs::create_directories(scratch);
        const pid_t pid = plinkora_test::StartProcess(PLINKORA_PROGRAM, args, Env(), scratch);
        running_[pid] = scratch;
        return pid;
    }
    Outcome Finish(pid_t pid, double seconds = 30.0) {
        const fs::path scratch = running_[pid];
        running_.erase(pid);
        return plinkora_test::FinishProcess(pid, scratch, seconds);
    }
    // The polite kill a session sends when it ends: the game closes as when its window is.
    Outcome Stop(pid_t pid) {
        kill(pid, SIGTERM);
        return Finish(pid);
    }

    std::map<std::string, std::string> Env() const {
        std::map<std::string, std::string> env = {{"DISPLAY", desktop_.display()},
                                                  {"HOME", (dir_ / "home").string()},
                                                  {"PATH", "/usr/bin:/bin"}};
        if (const char* v = std::getenv("UBSAN_OPTIONS")) env.emplace("UBSAN_OPTIONS", v);
        // The system's GL driver keeps a few allocations to the end of the process; the
        // headless program tests check the program's own memory.
        const char* asan = std::getenv("ASAN_OPTIONS");
        env.emplace("ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0");
        return env;
    }

    std::string Tool(const Words& words) const { return desktop_.Tool(words); }

    // The game's windows (X ids).
    std::vector<std::string> GameWindows() const {
        return SplitLines(Tool({"xdotool", "search", "--class", "^org\\.plinkora\\.Plinkora$"}));
    }
    // The one game window once the window manager has framed it and the game has given it
    // its icon, the last thing it does to a window it may have made anew for its renderer;
    // empty when none came. (openbox gives a window without an icon a 48 x 48 one.)
    std::string WaitForWindow() const {
        std::string id;
        VirtualDesktop::Until(30.0, [&] {
            const std::vector<std::string> windows = GameWindows();
            if (windows.size() != 1) return false;
            const std::string state =
                Tool({"xprop", "-id", windows[0], "WM_STATE", "_NET_WM_ICON"});
            if (state.find("window state: Normal") == std::string::npos ||
                state.find("Icon (64 x 64):") == std::string::npos) {
                return false;
            }
            id = windows[0];
            return true;
        });
        return id;
    }
    Geometry Where(const std::string& id) const {
        Geometry g;
        for (const std::string& line : SplitLines(Tool({"xwininfo", "-id", id}))) {
            const auto value = [&](const char* label, int& into) {
                const std::size_t at = line.find(label);
                if (at != std::string::npos) into = std::atoi(line.c_str() + at + strlen(label));
            };
            value("Absolute upper-left X:", g.x);
            value("Absolute upper-left Y:", g.y);
            value("Width:", g.width);
            value("Height:", g.height);
        }
        return g;
    }
    bool Fullscreen(const std::string& id) const {
        return Tool({"xprop", "-id", id, "_NET_WM_STATE"}).find("_NET_WM_STATE_FULLSCREEN") !=
               std::string::npos;
    }
    bool Settles(const std::string& id, const Geometry& want) const {
        return VirtualDesktop::Until(10.0, [&] { return Where(id) == want; });
    }
    // A managed window titled "Plinkora" other than the game's (wmctrl's hex id), or "".
    std::string OtherPlinkoraWindow(const std::string& game) const {
        for (const std::string& line : SplitLines(Tool({"wmctrl", "-l"}))) {
            std::istringstream words(line);
            std::string id, desk, host, title;
            words >> id >> desk >> host;
            std::getline(words >> std::ws, title);
            if (title == "Plinkora" && std::stoul(id, nullptr, 16) != std::stoul(game)) return id;
        }
        return {};
    }
    void Press(const std::string& id, const char* key) const {
        Tool({"xdotool", "windowactivate", "--sync", id, "key", key});
    }

    VirtualDesktop desktop_;
    plinkora_test::TempDir dir_;
    std::map<pid_t, fs::path> running_;
};

TEST_F(WindowProgram, TheWindowSaysWhoItIsShowsItsIconAndKeepsItsMinimumSize) {
    const pid_t game = Start("game", {"--window", "540x960"});
    const std::string id = WaitForWindow();
    ASSERT_FALSE(id.empty()) << "no framed window with the game's icon came\n"
                             << Tool({"xdotool", "search", "--class", "org.plinkora"})
                             << ReadFile(dir_ / "game" / "stderr.txt");

    // The class a dock ties to the desktop entry, which says so too.
    const std::string wmClass = Tool({"xprop", "-id", id, "WM_CLASS"});
    EXPECT_NE(wmClass.find(R"("org.plinkora.Plinkora", "org.plinkora.Plinkora")"),
              std::string::npos)
        << wmClass;
    const char* source = std::getenv("PLINKORA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string entry =
        ReadFile(fs::path(source) / "packaging" / "org.plinkora.Plinkora.desktop");
    EXPECT_NE(entry.find("\nStartupWMClass=org.plinkora.Plinkora\n"), std::string::npos) << entry;

    // The game's own icon, painted: xprop draws it, one character a pixel.
    const std::string icon = Tool({"xprop", "-id", id, "_NET_WM_ICON"});
    const std::size_t art = icon.find("Icon (64 x 64):");
    EXPECT_GT(std::count_if(icon.begin() + static_cast<long>(art) + 15, icon.end(),
                            [](char c) { return c != ' ' && c != '\n' && c != '\t'; }),
              1000)
        << icon;

    // The window manager knows the minimum size, and keeps to it.
    EXPECT_NE(Tool({"xprop", "-id", id, "WM_NORMAL_HINTS"})
                  .find("program specified minimum size: 270 by 480"),
              std::string::npos);
    Tool({"wmctrl", "-i", "-r", id, "-e", "0,-1,-1,200,300"});
    EXPECT_TRUE(VirtualDesktop::Until(10.0, [&] {
        const Geometry g = Where(id);
        return g.width == 270 && g.height == 480;
    })) << Where(id);
    EXPECT_EQ(Stop(game).status, 0);
}

TEST_F(WindowProgram, ThePlaceIsKeptAppWideAndTheWindowPutBackAsItStood) {
    pid_t game = Start("first", {});
    std::string id = WaitForWindow();
    ASSERT_FALSE(id.empty());
    Tool({"wmctrl", "-i", "-r", id, "-e", "0,200,100,400,720"});
    ASSERT_TRUE(VirtualDesktop::Until(10.0, [&] {
        const Geometry g = Where(id);
        return g.width == 400 && g.height == 720 && g.x >= 200 && g.y >= 100;
    })) << Where(id);
    const Geometry placed = Where(id);
    EXPECT_EQ(Stop(game).status, 0);
    const fs::path file = dir_ / "run" / "config" / "window.json";
    EXPECT_TRUE(fs::exists(file));

    // Another board size keeps its own store but shares the window.
    game = Start("second", {"--board-size", "8"});
    id = WaitForWindow();
    EXPECT_TRUE(Settles(id, placed)) << Where(id) << " for " << placed << ReadFile(file);
    Press(id, "F11");
    EXPECT_TRUE(VirtualDesktop::Until(10.0, [&] { return Fullscreen(id); }));
    EXPECT_EQ(Stop(game).status, 0);

    // Fullscreen again; out of it, the window stands where it did.
    game = Start("third", {});
    id = WaitForWindow();
    EXPECT_TRUE(VirtualDesktop::Until(10.0, [&] { return Fullscreen(id); }));
    Press(id, "F11");
    EXPECT_TRUE(Settles(id, placed)) << Where(id) << " for " << placed;
    EXPECT_EQ(Stop(game).status, 0);

    // --window still sets the size.
    game = Start("fourth", {"--window", "300x500"});
    id = WaitForWindow();
    EXPECT_TRUE(VirtualDesktop::Until(10.0, [&] {
        const Geometry g = Where(id);
        return g.width == 300 && g.height == 500;
    })) << Where(id);
    EXPECT_FALSE(Fullscreen(id));
    EXPECT_EQ(Stop(game).status, 0);
}

TEST_F(WindowProgram, ABadRememberedPlaceFallsBackToAWindowOnTheScreen) {
    const char* files[] = {
        R"({"x": -9000, "y": 8000, "width": 400, "height": 720})",
        R"({"x": 0, "y": 0, "width": 5000, "height": 4000, "fullscreen": "no"})",
        R"({"x": 1500, "y": 900, "width": 50, "height": 50})",
        R"({"x": 10, "y": )",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        fs::create_directories(dir_ / "run" / "config");
        plinkora_test::WriteFile(dir_ / "run" / "config" / "window.json", file);
        const pid_t game = Start("game", {});
        const std::string id = WaitForWindow();
        ASSERT_FALSE(id.empty());
        // Wholly on the screen, below its title bar, and no smaller than the minimum.
        EXPECT_TRUE(VirtualDesktop::Until(10.0, [&] {
            const Geometry g = Where(id);
            return g.width >= 270 && g.height >= 480 && g.x > 0 && g.y > 10 &&
                   g.x + g.width < VirtualDesktop::kWidth &&
                   g.y + g.height < VirtualDesktop::kHeight;
        })) << Where(id);
        EXPECT_FALSE(Fullscreen(id));
        EXPECT_EQ(Stop(game).status, 0);
    }
}

TEST_F(WindowProgram, ASecondInstanceAPlayerStartedSaysSoInAMessageBox) {
    const pid_t first = Start("first", {});
    const std::string id = WaitForWindow();
    ASSERT_FALSE(id.empty());

    const pid_t second = Start("second", {});
    std::string box;
    ASSERT_TRUE(VirtualDesktop::Until(30.0, [&] {
        box = OtherPlinkoraWindow(id);
        return !box.empty();
    })) << Tool({"wmctrl", "-l"});
    EXPECT_EQ(GameWindows().size(), 1u) << "the second instance opened no game window";
    EXPECT_EQ(waitpid(second, nullptr, WNOHANG), 0) << "the box waits for the player";
    Tool({"wmctrl", "-i", "-c", box});
    const Outcome refused = Finish(second);
    EXPECT_FALSE(refused.timedOut);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(Lines(refused.err), 1) << refused.err;
    EXPECT_NE(refused.err.find("is in use by another running plinkora"), std::string::npos)
        << refused.err;

    // Runs that play by themselves say it on stderr alone: a box would wait for nobody.
    const fs::path script = dir_ / "script.json";
    plinkora_test::WriteFile(script, R"([{"frames": 1}])");
    const Words driven[] = {
        {"--frames", "5"},
        {"--autoplay", "2"},
        {"--script", script.string()},
        {"--screenshot", (dir_ / "shot.png").string(), "--frames", "3"},
        {"--headless", "--frames", "5"},
    };
    for (const Words& args : driven) {
        SCOPED_TRACE(testing::PrintToString(args));
        const Outcome o = Finish(Start("driven", args));
        EXPECT_FALSE(o.timedOut);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(Lines(o.err), 1) << o.err;
    }
    EXPECT_EQ(OtherPlinkoraWindow(id), "");
    EXPECT_EQ(Stop(first).status, 0);
}

// The screensaver may start while the game idles; a piece held holds it off until two
// seconds after it is let go. The log says when the window changes its mind.
TEST_F(WindowProgram, TheScreensaverIsHeldOffWhileAPieceIsHeldOnly) {
    using nlohmann::json;
    // Where the tray's last piece rests, from a headless run of the same layout.
    const json play = json::array({{{"until", "btPlay"}}, {{"click", "btPlay"}}, {{"wait", 0.5}}});
    json dump = play;
    dump.push_back({{"dump", "state"}});
    const fs::path first = dir_ / "dump.json";
    plinkora_test::WriteFile(first, dump.dump());
    const Outcome dumped =
        Finish(Start("dump", {"--headless", "--seed", "1", "--script", first.string()}));
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    const json at = json::parse(dumped.out)["tray"][2]["at"];
    fs::remove_all(dir_ / "run");

    json steps = play;
    // Each let-go waits out the two seconds' grace.
    for (const json& step : json::array({{{"wait", 2.5}},
                                         {{"pointer", "down"}, {"x", at[0]}, {"y", at[1]}},
                                         {{"wait", 1.0}},
                                         {{"pointer", "up"}, {"x", at[0]}, {"y", at[1]}},
                                         {{"wait", 2.5}}}))
        steps.push_back(step);
    const fs::path held = dir_ / "held.json";
    plinkora_test::WriteFile(held, steps.dump());
    const Outcome run = Finish(Start("held", {"--verbose", "--seed", "1", "--window", "540x960",
                                              "--script", held.string()}),
                               60.0);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> changes;
    for (const std::string& line : SplitLines(run.err)) {
        if (line.find("the screensaver") != std::string::npos) changes.push_back(line);
    }
    EXPECT_EQ(changes, (std::vector<std::string>{
                           "[info] the screensaver is held off while the player watches",
                           "[info] the screensaver may start",
                           "[info] the screensaver is held off while the player watches",
                           "[info] the screensaver may start"}));
}

}  // namespace
