// Every text a player reads stays inside its box, inside the canvas and clear of the others,
// in the window sizes a player plays at: the real binary in a window (SDL's dummy video
// driver, so no display is needed) with the window's own fonts, checked through the state
// dumps, which say where each text's ink lands.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sqlite/SqlitePrefsStore.h"
#include "platform/system/Folders.h"

#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

struct Layout {
    const char* name;
    int width;
    int height;
    bool landscape;
};

void PrintTo(const Layout& layout, std::ostream* out) {
    *out << layout.name;
}

// The canvas a window of that size shows (landscape: 1080 units high, as wide as the
// window's shape), and window pixels per canvas unit.
struct Canvas {
    double width;
    double height;
    double scale;
};

Canvas CanvasOf(const Layout& layout) {
    if (layout.landscape) {
        const double width = 1080.0 * layout.width / layout.height;
        return {width, 1080.0, layout.height / 1080.0};
    }
    return {1080.0, 1920.0, std::min(layout.width / 1080.0, layout.height / 1920.0)};
}

// Runs the steps in a window of the layout's size, on the simulated clock like any script.
RunResult PlayInWindow(const Sandbox& sandbox, const Layout& layout, const json& steps,
                       std::vector<std::string> more = {}) {
    const auto script = sandbox.root() / "window-script.json";
    std::ofstream(script) << steps.dump();
    std::vector<std::string> args{
        "--window", std::to_string(layout.width) + "x" + std::to_string(layout.height),
        "--script", script.string(),
        "--seed",   "1"};
    if (layout.landscape) args.push_back("--landscape");
    args.insert(args.end(), more.begin(), more.end());
    return sandbox.Shell("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                         sandbox.CommandLine(args));
}

void OneFinishedGame(const Sandbox& sandbox) {
    const auto data = platform::Folders::Under(sandbox.root()).Data();
    platform::SqlitePrefsStore store(data / platform::SqlitePrefsStore::FileName(sandbox.size()));
    platform::GameRow row;
    row.size = sandbox.size();
    row.score = 480;
    row.drops = 1;
    row.lines = 2;
    store.AppendGame(row);
    store.Flush();
}

// Drops of the game before this run, as the app notes them: the last leaves the bottom row
// one cell short, costing the review's longest words.
void StoreDrops(const Sandbox& sandbox) {
    sandbox.StoreDrops({{'_', 9, 0}, {'_', 9, 3}, {'_', 9, 6}, {'.', 0, 5}});
}

std::filesystem::path AdNetwork(const Sandbox& sandbox, bool fill) {
    const auto file = sandbox.root() / "ad-network.json";
    std::ofstream(file) << json{{"latency", 0.1}, {"fill", fill}, {"reward_after", 1}}.dump();
    return file;
}

struct Rect {
    double xMin, yMin, xMax, yMax;
};

Rect RectOf(const json& r) {
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

bool Overlap(const Rect& a, const Rect& b, double slack) {
    return a.xMin + slack < b.xMax && b.xMin + slack < a.xMax && a.yMin + slack < b.yMax &&
           b.yMin + slack < a.yMax;
}

std::string Shown(const json& text) {
    std::string words = text["text"].get<std::string>();
    std::replace(words.begin(), words.end(), '\n', '|');
    return "\"" + words + "\"";
}

// Inside its box across, and down once it takes several lines; the frame-rate readout inside
// the canvas, covering no other text and no picture. Returns how many texts it saw.
int CheckTexts(const json& state, const Layout& layout, const std::string& screen) {
    const Canvas canvas = CanvasOf(layout);
    // A pixel's rounding either way.
    const double slack = 1.0 / canvas.scale + 0.5;
    const json& texts = state["text_backdrops"];
    for (const json& text : texts) {
        const Rect box = RectOf(text["box"]);
        const Rect ink = RectOf(text["ink"]);
        const std::string where = screen + ": " + Shown(text) + " ink " + text["ink"].dump() +
                                  " box " + text["box"].dump();
        EXPECT_GE(ink.xMin, box.xMin - slack) << where;
        EXPECT_LE(ink.xMax, box.xMax + slack) << where;
        if (text["lines"].get<int>() > 1) {
            EXPECT_LE(ink.yMax - ink.yMin, box.yMax - box.yMin + slack) << where;
        }
    }
    for (const json& fps : texts) {
        const std::string words = fps["text"].get<std::string>();
        if (!words.starts_with("FPS") && words != "Pause") continue;
        const Rect ink = RectOf(fps["ink"]);
        EXPECT_GE(ink.xMin, -canvas.width / 2 - slack) << screen << ": " << fps["ink"];
        EXPECT_LE(ink.xMax, canvas.width / 2 + slack) << screen << ": " << fps["ink"];
        EXPECT_GE(ink.yMin, -canvas.height / 2 - slack) << screen << ": " << fps["ink"];
        EXPECT_LE(ink.yMax, canvas.height / 2 + slack) << screen << ": " << fps["ink"];
        for (const json& other : texts) {
            if (&other == &fps) continue;
            EXPECT_FALSE(Overlap(ink, RectOf(other["ink"]), slack))
                << screen << ": the frame-rate readout " << fps["ink"] << " covers " << Shown(other)
                << " " << other["ink"];
        }
        // Only the background behind it: its middle and both sides alike.
        const json& behind = fps["behind"];
        for (int k = 0; k < 3; ++k) {
            const int low = std::min(
                {behind[0][k].get<int>(), behind[1][k].get<int>(), behind[2][k].get<int>()});
            const int high = std::max(
                {behind[0][k].get<int>(), behind[1][k].get<int>(), behind[2][k].get<int>()});
            EXPECT_LE(high - low, 12)
                << screen << ": a picture under the frame-rate readout " << behind;
        }
    }
    return static_cast<int>(texts.size());
}

class TextFit : public ::testing::TestWithParam<Layout> {};

void CheckScreens(const RunResult& run, const Layout& layout,
                  const std::vector<std::string>& screens) {
    ASSERT_EQ(run.lines.size(), screens.size()) << run.out;
    int seen = 0;
    for (std::size_t i = 0; i < run.lines.size(); ++i)
        seen += CheckTexts(run.lines[i], layout, screens[i]);
    EXPECT_GT(seen, static_cast<int>(screens.size()) * 8);
}

// Home, settings and the link note, the rating and its thanks, the records of one game and
// the quit dialog, with the frame-rate readout over them.
TEST_P(TextFit, TheHomeScreenAndItsPanelsKeepTheirTextsInsideTheirBoxes) {
    const Layout& layout = GetParam();
    const Sandbox sandbox(10);
    OneFinishedGame(sandbox);
    // The settings' sound row at its longest label, "Sound: Medium".
    sandbox.Store({{"SoundVolume", 2}});
    const json steps = Steps({
        Until("btPlay", 20.0),
        Wait(1.5),
        Dump(),
        Click("btSetting"),
        Wait(0.6),
        Dump(),
        Click("PP"),
        Frames(2),
        Dump(),
        Click("CloseSetting"),
        Wait(0.6),
        Click("btRate"),
        Wait(0.8),
        Click("buttonStar2"),
        Frames(3),
        Dump(),
        Wait(0.8),
        Click("btRank"),
        Wait(0.8),
        Dump(),
        Click("CloseRecords"),
        Wait(0.6),
        Key("back"),
        Wait(0.6),
        Dump(),
    });
    const RunResult run = PlayInWindow(sandbox, layout, steps, {"--show-fps"});
    ASSERT_EQ(run.status, 0) << run.err;
    CheckScreens(run, layout,
                 {"home", "settings", "link note", "rating thanks", "records", "quit"});
    EXPECT_TRUE(Has(run.last()["panels"], "ExitPanel"));
}

// Play with the frame-rate readout, pause, the game over counting and done, the review, and
// the adverts' cards up to "Reward earned".
TEST_P(TextFit, PlayGameOverAndTheAdvertsKeepTheirTextsInsideTheirBoxes) {
    const Layout& layout = GetParam();
    const Sandbox sandbox(10);
    SaveOneDropFromTheEnd(sandbox, 500, 400);
    StoreDrops(sandbox);
    const json steps = Steps({
        Until("btPlay", 20.0),
        Click("btPlay"),
        Wait(1.2),
        Dump(),
        Click("OnbuttonPause"),
        Wait(0.8),
        Dump(),
        Click("OnButtonContinue"),
        Wait(0.6),
        Key("1"),
        Key("enter"),
        Wait(2.6),
        Dump(),
        Until("AdOverlay", 10.0),
        Wait(0.3),
        Dump(),
        Until("OnButtonReview", 15.0),
        Dump(),
        Click("OnButtonReview"),
        Wait(0.8),
        Dump(),
        Click("CloseReview"),
        Wait(0.6),
        Click("Continue"),
        Until("AdOverlay", 10.0),
        Wait(1.5),
        Dump(),
    });
    const RunResult run = PlayInWindow(
        sandbox, layout, steps, {"--show-fps", "--ad-network", AdNetwork(sandbox, true).string()});
    ASSERT_EQ(run.status, 0) << run.err;
    CheckScreens(
        run, layout,
        {"play", "pause", "game over counting", "advert", "game over", "review", "reward earned"});
    EXPECT_TRUE(Has(run.lines[4]["panels"], "GameOverPanel"));
    EXPECT_NE(run.lines[5]["texts"].value("ReviewDetail", "").find("cells of room"),
              std::string::npos)
        << run.lines[5]["texts"];
    EXPECT_TRUE(Has(run.last()["panels"], "AdOverlay"));
}

// The notice a player gets when no rewarded video is there for the continue.
TEST_P(TextFit, TheNoVideoNoticeKeepsItsTextsInsideTheirBoxes) {
    const Layout& layout = GetParam();
    const Sandbox sandbox(10);
    SaveOneDropFromTheEnd(sandbox, 500, 400);
    const json steps = Steps({
        Until("btPlay", 20.0),
        Click("btPlay"),
        Wait(1.2),
        Key("1"),
        Key("enter"),
        Until("Continue", 15.0),
        Click("Continue"),
        Until("ConfirmPopup", 5.0),
        Wait(0.4),
        Dump(),
    });
    const RunResult run =
        PlayInWindow(sandbox, layout, steps, {"--ad-network", AdNetwork(sandbox, false).string()});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u) << run.out;
    EXPECT_GT(CheckTexts(run.last(), layout, "no video notice"), 5);
}

INSTANTIATE_TEST_SUITE_P(Windows, TextFit,
                         ::testing::Values(Layout{"Portrait540x960", 540, 960, false},
                                           Layout{"Portrait360x640", 360, 640, false},
                                           Layout{"Landscape1600x900", 1600, 900, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plinkora::e2e
