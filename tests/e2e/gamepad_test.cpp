// Gamepad play through the real binary: each button, the d-pad and the stick by synthetic
// controller events (the scripts' pad and stick steps), checked through the state dumps.
#include <string>
#include <vector>

#include "platform/png/PngCodec.h"
#include "platform/widgets/Sprite.h"
#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

json Pad(const std::string& button) {
    return {{"pad", button}};
}
json Hold(const std::string& button, double seconds) {
    return {{"pad", button}, {"hold", seconds}};
}
// The stick pushed one way and let go: one cell.
json Flick(double x, double y) {
    return json::array({json{{"stick", {x, y}}}, json{{"stick", {0, 0}}}});
}
// A button, a moment for what it set off, then the state.
json Pressed(const std::string& button, double wait = 0.4) {
    return json::array({Pad(button), Wait(wait), Dump()});
}
// The game reached from the home screen by the pad alone.
json PadStart() {
    return json::array({Until("btPlay", 20.0), Pad("connect"), Pad("down"), Pad("a"), Wait(1.0)});
}

struct TourStep {
    json steps;
    const char* focus;   // the ringed button, or null for none
    int held;            // the tray slot held, or -1
    const char* panel;   // a panel that must be open, or null
    const char* closed;  // a panel that must be closed, or null
};

// The home screen, the shoulders round the tray, B as the held piece's way back and then
// as the back key, the ring steered over the quit dialog and the pause panel.
TEST(GamepadTour, TheRingTheTrayAndThePanelsGoByThePad) {
    const Sandbox sandbox(10);
    const TourStep tour[] = {
        {Pressed("connect"), nullptr, -1, "HomePanel", nullptr},
        // Any way shows the ring on the first button; then to the nearest each way: the
        // right end of the row under Play (the settings lie more below than right of it),
        // nothing further, along the row, and up again.
        {Pressed("down"), "btPlay", -1, nullptr, nullptr},
        {Pressed("right"), "ONbuttonSetSound", -1, nullptr, nullptr},
        {Pressed("right"), "ONbuttonSetSound", -1, nullptr, nullptr},
        {Pressed("left"), "btSetting", -1, nullptr, nullptr},
        {Pressed("left"), "btRate", -1, nullptr, nullptr},
        {Pressed("up"), "btPlay", -1, nullptr, nullptr},
        {Pressed("a", 1.0), nullptr, -1, nullptr, "HomePanel"},
        // The shoulders go round the pieces alone, both ways.
        {Pressed("rb"), nullptr, 0, nullptr, nullptr},
        {Pressed("rb"), nullptr, 1, nullptr, nullptr},
        {Pressed("rb"), nullptr, 2, nullptr, nullptr},
        {Pressed("rb"), nullptr, 0, nullptr, nullptr},
        {Pressed("lb"), nullptr, 2, nullptr, nullptr},
        // B puts the piece back; with nothing held it is the back key.
        {Pressed("b"), nullptr, -1, nullptr, "ExitPanel"},
        {Pressed("b"), nullptr, -1, "ExitPanel", nullptr},
        {Pressed("down"), "OnButtonYesQuit", -1, nullptr, nullptr},
        {Pressed("right"), "OnButtonNoQuit", -1, nullptr, nullptr},
        {Pressed("a"), nullptr, -1, nullptr, "ExitPanel"},
        // The pause button by the ring, the panel's buttons by the d-pad, B back to the game.
        {Steps({Pad("down"), Pad("a"), Wait(0.6), Dump()}), nullptr, -1, "PausePanel", nullptr},
        {Pressed("down"), "OnButtonHint", -1, nullptr, nullptr},
        {Pressed("down"), "OnButtonContinue", -1, nullptr, nullptr},
        {Pressed("a"), nullptr, -1, nullptr, "PausePanel"},
        {Pressed("disconnect"), nullptr, -1, nullptr, nullptr},
    };
    json steps = json::array({Until("btPlay", 20.0), Wait(0.5)});
    for (const TourStep& step : tour)
        steps = Steps({steps, step.steps});
    const RunResult run = sandbox.Play(steps);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), std::size(tour));
    for (std::size_t i = 0; i < std::size(tour); ++i) {
        const TourStep& step = tour[i];
        const json& state = run.lines[i];
        SCOPED_TRACE("step " + std::to_string(i + 1) + " " + step.steps.dump());
        EXPECT_EQ(state["keys"]["focus"], step.focus ? json(step.focus) : json(nullptr));
        if (step.held < 0) {
            EXPECT_TRUE(state["keys"]["held"].is_null()) << state["keys"];
        } else {
            EXPECT_EQ(state["keys"]["held"]["slot"], step.held) << state["keys"];
        }
        if (step.panel) {
            EXPECT_TRUE(Has(state["panels"], step.panel)) << state["panels"];
        }
        if (step.closed) {
            EXPECT_FALSE(Has(state["panels"], step.closed)) << state["panels"];
        }
    }
    EXPECT_EQ(run.lines[0]["keys"]["pads"], 1);
    EXPECT_EQ(run.last()["keys"]["pads"], 0);
    // Nothing was dropped on the way.
    EXPECT_EQ(run.last()["prefs"]["SCORE"], 0);
}

// The d-pad and the stick move the held piece a cell at a time within the board, a held
// button repeats, and A drops it where it stands: engine, view and store take the same cells.
TEST(GamepadGame, TheDpadAndTheStickCarryThePieceAndADropsIt) {
    const int n = 10;
    const Sandbox sandbox(n);
    sandbox.SaveGame(
        {}, {Sandbox::Slot{'o', true, 1}, Sandbox::Slot{'.', true, 2}, Sandbox::Slot{'.', true, 3}},
        0);
    json steps = Steps({PadStart(), Pressed("rb")});
    // Far past the top-left corner: the anchor stops at the edge.
    for (int i = 0; i < n + 2; ++i)
        steps = Steps({steps, Pad("up"), Flick(-1, 0)});
    steps = Steps({steps, Dump(),
                   // Held half a second: the press, then repeats at 0.35 and 0.45 s.
                   Hold("right", 0.5), Dump(), Hold("down", 0.2), Dump(),
                   // Past the dead zone the stick moves it; a nudge inside does not.
                   json{{"stick", {0.3, 0.3}}}, json{{"stick", {0, 0}}}, Dump(), Flick(-0.8, 0.1),
                   Flick(0.2, -0.9), Dump(), Pressed("down"), Pressed("a", 0.6)});
    const RunResult run = sandbox.Play(steps);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 8u);
    EXPECT_EQ(run.lines[0]["keys"]["held"]["slot"], 0);
    const json anchors[] = {{0, 0}, {0, 3}, {1, 3}, {1, 3}, {0, 2}, {1, 2}};
    for (std::size_t i = 0; i < std::size(anchors); ++i)
        EXPECT_EQ(run.lines[i + 1]["keys"]["held"]["anchor"], anchors[i]) << "dump " << i + 1;
    const json& dropped = run.last();
    EXPECT_TRUE(dropped["keys"]["held"].is_null());
    EXPECT_FALSE(dropped["tray"][0]["active"]);
    // The square's matrix centre is its top-left cell: on (1, 2) it covers rows 1 and 2 and
    // columns 2 and 3.
    const std::vector<std::string> view = Rows(dropped["board_view"]);
    const std::vector<std::string> engine = Rows(dropped["engine_board"]);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const bool filled = r >= 1 && r <= 2 && c >= 2 && c <= 3;
            EXPECT_EQ(view[r][c] != '.', filled) << r << "," << c;
            EXPECT_EQ(engine[r][c] != '.', filled) << r << "," << c;
            EXPECT_EQ(dropped["prefs"][SavedGameKeys::Cell(r, c)] != -1, filled) << r << "," << c;
        }
    }
}

// A direction held to the far side moves the piece on, repeat after repeat, until its own
// cells reach the board's edge: the square stops one short of the last row and column, the
// one cell on them.
TEST(GamepadGame, AHeldDirectionCarriesThePieceToTheEdgeAndNoFurther) {
    const int n = 8;
    const Sandbox sandbox(n);
    sandbox.SaveGame(
        {}, {Sandbox::Slot{'o', true, 1}, Sandbox::Slot{'.', true, 2}, Sandbox::Slot{'L', true, 3}},
        0);
    const json steps = Steps({PadStart(), Pad("rb"), Hold("right", 2.0), Hold("down", 2.0), Dump(),
                              Hold("left", 2.0), Hold("up", 2.0), Dump(), Pad("rb"),
                              Hold("right", 2.0), Hold("down", 2.0), Dump()});
    const RunResult run = sandbox.Play(steps);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(run.lines[0]["keys"]["held"]["slot"], 0);
    EXPECT_EQ(run.lines[0]["keys"]["held"]["anchor"], json::array({n - 2, n - 2}));
    EXPECT_EQ(run.lines[1]["keys"]["held"]["anchor"], json::array({0, 0}));
    EXPECT_EQ(run.lines[2]["keys"]["held"]["slot"], 1);
    EXPECT_EQ(run.lines[2]["keys"]["held"]["anchor"], json::array({n - 1, n - 1}));
}

// The items and the coach on their buttons: Y picks the bomb up, B puts it back unspent, the
// d-pad aims it and A sets it off; the right trigger makes the held piece the single cell,
// the left changes the tray, X asks for the hint.
TEST(GamepadItems, TheBombTheSingleCellTheChangeAndTheHintHaveTheirButtons) {
    const Sandbox sandbox(10);
    sandbox.SaveGame(
        {"22222.....", "22222.....", "22222....."},
        {Sandbox::Slot{'o', true, 0}, Sandbox::Slot{'L', true, 1}, Sandbox::Slot{'i', true, 2}}, 0);
    json steps = Steps({PadStart(), Pressed("y"), Pressed("b"), Pressed("y")});
    for (int i = 0; i < 4; ++i)
        steps = Steps({steps, Pad("up"), Pad("left")});
    steps = Steps({steps, Pressed("right"), Pressed("a", 1.0), Pad("rb"), Pad("rb"),
                   Pressed("rt", 1.0), Pressed("lt", 1.0), Pad("x"), Frames(2), Dump()});
    const RunResult run = sandbox.Play(steps);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 8u);
    EXPECT_EQ(run.lines[0]["keys"]["bomb"], json::array({5, 5}));
    EXPECT_TRUE(run.lines[1]["keys"]["bomb"].is_null());
    EXPECT_EQ(run.lines[1]["prefs"]["ItemNumber_1"], 1);
    EXPECT_EQ(run.lines[3]["keys"]["bomb"], json::array({1, 2}));
    const json& bombed = run.lines[4];
    EXPECT_TRUE(bombed["keys"]["bomb"].is_null());
    EXPECT_EQ(bombed["prefs"]["ItemNumber_1"], 0);
    // The 3×3 around (1, 2) is free; the filled cells beside it stay.
    const std::vector<std::string> rows = Rows(bombed["engine_board"]);
    for (int r = 0; r < 3; ++r) {
        std::string filled;
        for (char cell : rows[r])
            filled += cell == '.' ? '.' : 'X';
        EXPECT_EQ(filled, "X...X.....") << "row " << r;
    }
    // The second slot, lifted by the shoulder, became the one-cell piece.
    const json& single = run.lines[5];
    EXPECT_EQ(single["tray"][1]["letter"], ".");
    EXPECT_EQ(single["prefs"]["ItemNumber_2"], 0);
    EXPECT_EQ(run.lines[6]["prefs"]["ItemNumber_0"], 0);
    EXPECT_TRUE(run.last().contains("hint")) << run.last()["keys"];
}

// The promotion panel that opens over the game by itself is closed as the rest is: by the
// ring the pad steers (or Tab), never the pointer; a ring that cannot reach its close control
// stops the run with a violation.
TEST(GamepadAutoplay, TheInGamePromotionIsClosedByTheRingAsEveryOtherPanel) {
    const Sandbox sandbox(10);
    const auto pictures = sandbox.root() / "pictures";
    std::filesystem::create_directories(pictures);
    platform::Pixmap pixmap(64, 64);
    for (std::uint32_t& pixel : pixmap.pixels)
        pixel = 0x40a0e0ffu;
    std::string error;
    std::ofstream(pictures / "icon.png", std::ios::binary)
        << platform::PngCodec().Encode(pixmap, error).value();
    const std::string picture = "file://" + (pictures / "icon.png").string();
    const json records = json::array({json{{"name", "Sky Tiles"},
                                           {"link", "market://details?id=com.example.sky"},
                                           {"image", picture},
                                           {"full_image", picture},
                                           {"id", "sky"},
                                           {"package", "com.example.sky"},
                                           {"score", 1}}});
    const auto document = sandbox.root() / "settings.json";
    std::ofstream(document) << json{
        {"ShowCross", 1},
        {"ShowCrossIngame", 1},
        {"ShowAd", 0},
        {"AppPromotion", records}}.dump();
    for (const char* controls : {"--gamepad", "--keyboard"}) {
        SCOPED_TRACE(controls);
        std::filesystem::remove_all(sandbox.root() / "data");
        const RunResult run =
            sandbox.Run({"--headless", "--autoplay", "300", controls, "--items", "--seed", "11",
                         "--settings-document", document.string()});
        ASSERT_EQ(run.status, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000
                                                                         : 0);
        EXPECT_EQ(run.last()["drops"], 300);
        EXPECT_EQ(run.last()["violations"], 0);
    }
}

}  // namespace
}  // namespace plinkora::e2e
