// Keyboard play through the real binary: the tray, the items, every panel and dialog by
// keys alone, checked through the state dumps.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

// A key, a moment for what it set off, then the state.
json Pressed(const std::string& name, double wait = 0.4) {
    return json::array({Key(name), Wait(wait), Dump()});
}

// Each step of the tour: the key, then what the dump after it must show.
struct TourStep {
    const char* key;
    const char* focus;   // the ringed button, or null for none
    const char* panel;   // a panel that must be open, or null
    const char* closed;  // a panel that must be closed, or null
};

TEST(KeyboardTour, EveryPanelAndDialogIsReachedAndLeftByKeys) {
    const Sandbox sandbox(10);
    const TourStep tour[] = {
        // Home: Tab goes round the buttons a tap reaches, in reading order.
        {"tab", "btPlay", "HomePanel", nullptr},
        {"tab", "btRank", nullptr, nullptr},
        {"tab", "btRate", nullptr, nullptr},
        {"tab", "btSetting", nullptr, nullptr},
        {"enter", nullptr, "SettingPanel", nullptr},
        {"tab", "CloseSetting", nullptr, nullptr},
        {"shift+tab", "MoreGame", nullptr, nullptr},
        {"tab", "CloseSetting", nullptr, nullptr},
        {"enter", nullptr, nullptr, "SettingPanel"},
        // The records panel and its close button.
        {"tab", "btPlay", nullptr, nullptr},
        {"tab", "btRank", nullptr, nullptr},
        {"enter", nullptr, "RecordsPanel", nullptr},
        {"tab", "CloseRecords", nullptr, nullptr},
        {"enter", nullptr, nullptr, "RecordsPanel"},
        // The rating panel and its close button.
        {"tab", "btPlay", nullptr, nullptr},
        {"tab", "btRank", nullptr, nullptr},
        {"tab", "btRate", nullptr, nullptr},
        {"enter", nullptr, "PanelRate", nullptr},
        {"tab", "ClosePanelRate", nullptr, nullptr},
        {"enter", nullptr, nullptr, "PanelRate"},
        // Escape with nothing held is the back key: the quit dialog, left by "Stay".
        {"escape", nullptr, "ExitPanel", nullptr},
        {"tab", "OnButtonYesQuit", nullptr, nullptr},
        {"tab", "OnButtonNoQuit", nullptr, nullptr},
        {"enter", nullptr, nullptr, "ExitPanel"},
        {"tab", "btPlay", nullptr, nullptr},
        {"enter", nullptr, nullptr, "HomePanel"},
        // In play Tab lifts the tray pieces in turn; past the last the ring takes over.
        {"tab", nullptr, nullptr, nullptr},
        {"tab", nullptr, nullptr, nullptr},
        {"tab", nullptr, nullptr, nullptr},
        {"tab", "OnbuttonPause", nullptr, nullptr},
        {"enter", nullptr, "PausePanel", nullptr},
        {"tab", "OnButtonHint", nullptr, nullptr},
        {"tab", "OnButtonContinue", nullptr, nullptr},
        {"enter", nullptr, nullptr, "PausePanel"},
        // A held piece takes Escape; the quit dialog stays shut.
        {"2", nullptr, nullptr, nullptr},
        {"escape", nullptr, nullptr, "ExitPanel"},
        {"escape", nullptr, "ExitPanel", nullptr},
        {"shift+tab", "OnButtonNoQuit", nullptr, nullptr},
        {"space", nullptr, nullptr, "ExitPanel"},
    };
    json steps = json::array({Until("btPlay", 20.0), Wait(0.5)});
    for (const TourStep& step : tour)
        steps = Steps({steps, Pressed(step.key)});
    const RunResult run = sandbox.Play(steps);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), std::size(tour));
    for (std::size_t i = 0; i < std::size(tour); ++i) {
        const TourStep& step = tour[i];
        const json& state = run.lines[i];
        SCOPED_TRACE("step " + std::to_string(i + 1) + " \"" + step.key + "\"");
        EXPECT_EQ(state["keys"]["focus"], step.focus ? json(step.focus) : json(nullptr));
        if (step.panel) {
            EXPECT_TRUE(Has(state["panels"], step.panel)) << state["panels"];
        }
        if (step.closed) {
            EXPECT_FALSE(Has(state["panels"], step.closed)) << state["panels"];
        }
    }
    // Tab lifted slots 0, 1 and 2 in turn, then put the last back for the ring.
    EXPECT_EQ(run.lines[26]["keys"]["held"]["slot"], 0);
    EXPECT_EQ(run.lines[27]["keys"]["held"]["slot"], 1);
    EXPECT_EQ(run.lines[28]["keys"]["held"]["slot"], 2);
    EXPECT_TRUE(run.lines[29]["keys"]["held"].is_null());
    EXPECT_EQ(run.lines[34]["keys"]["held"]["slot"], 1);
    EXPECT_TRUE(run.lines[35]["keys"]["held"].is_null());
    // Nothing was dropped on the way.
    EXPECT_EQ(run.last()["prefs"]["SCORE"], 0);
}

class KeyboardGame : public ::testing::TestWithParam<int> {};

// The arrows move the held piece a cell at a time within the board, and Enter drops it where
// it stands: the engine board, the view and the store take the same cells.
TEST_P(KeyboardGame, ArrowsCarryThePieceAndEnterDropsItThere) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    sandbox.SaveGame(
        {}, {Sandbox::Slot{'o', true, 1}, Sandbox::Slot{'.', true, 2}, Sandbox::Slot{'.', true, 3}},
        0);
    json steps = Steps({KeyboardStart(), Pressed("1")});
    // Far past the top-left corner: the anchor stops at the edge.
    for (int i = 0; i < n + 2; ++i)
        steps = Steps({steps, Key("up"), Key("left")});
    steps = Steps({steps, Dump(), Pressed("down"), Pressed("right"), Pressed("enter", 0.6)});
    const RunResult run = sandbox.Play(steps);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 5u);
    EXPECT_EQ(run.lines[0]["keys"]["held"]["slot"], 0);
    EXPECT_EQ(run.lines[1]["keys"]["held"]["anchor"], json::array({0, 0}));
    EXPECT_EQ(run.lines[3]["keys"]["held"]["anchor"], json::array({1, 1}));
    const json& dropped = run.last();
    EXPECT_TRUE(dropped["keys"]["held"].is_null());
    EXPECT_FALSE(dropped["tray"][0]["active"]);
    // The square's matrix centre is its top-left cell: on (1, 1) it covers rows and columns
    // 1 and 2.
    const std::vector<std::string> view = Rows(dropped["board_view"]);
    const std::vector<std::string> engine = Rows(dropped["engine_board"]);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const char want = r >= 1 && r <= 2 && c >= 1 && c <= 2 ? '#' : '.';
            EXPECT_EQ(view[r][c] != '.', want == '#') << r << "," << c;
            EXPECT_EQ(engine[r][c] != '.', want == '#') << r << "," << c;
            EXPECT_EQ(dropped["prefs"][SavedGameKeys::Cell(r, c)] != -1, want == '#')
                << r << "," << c;
        }
    }
}

// A game played to its end and replayed without the pointer: the one-cell piece lifted by
// its number starts where it fits, Enter drops it, the game-over panel's replay is reached
// by Tab and pressed by Enter.
TEST_P(KeyboardGame, PlayedToGameOverAndReplayedByKeys) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    SaveOneDropFromGameOver(sandbox);
    const json steps = Steps({KeyboardStart(), Pressed("1"), Pressed("enter", 2.5),
                              Until("OnClickButtonReplayGameOver", 5.0), Pressed("tab", 0.05),
                              Pressed("enter", 1.5)});
    const RunResult run = sandbox.Play(steps);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 4u);
    // The search's start is a free cell: the drop is taken at once.
    const json& held = run.lines[0]["keys"]["held"];
    ASSERT_FALSE(held.is_null());
    const int row = held["anchor"][0];
    const int column = held["anchor"][1];
    EXPECT_EQ(TwoHolesPerLine(n)[row][column], '.');
    const json& over = run.lines[1];
    EXPECT_EQ(over["prefs"]["GameOver"], 1);
    EXPECT_EQ(over["prefs"]["SCORE"], 501);
    EXPECT_TRUE(Has(over["panels"], "GameOverPanel"));
    // The replay, the panel's top button, is the first the ring reaches.
    EXPECT_EQ(run.lines[2]["keys"]["focus"], "OnClickButtonReplayGameOver");
    const json& replayed = run.last();
    EXPECT_FALSE(Has(replayed["panels"], "GameOverPanel"));
    EXPECT_EQ(replayed["prefs"]["GameOver"], 0);
    EXPECT_EQ(replayed["prefs"]["SCORE"], 0);
    EXPECT_EQ(replayed["prefs"]["BestScore"], 501);
}

INSTANTIATE_TEST_SUITE_P(BoardSizes, KeyboardGame, ::testing::Values(8, 10),
                         [](const auto& info) { return "Board" + std::to_string(info.param); });

// The bomb aimed by keys: B picks it up mid-board, the arrows move its 3×3 target, Escape
// puts it back unspent, and Enter sets it off there.
TEST(KeyboardItems, TheBombIsAimedByArrowsAndSetOffByEnter) {
    const Sandbox sandbox(10);
    sandbox.SaveGame(
        {"22222.....", "22222.....", "22222....."},
        {Sandbox::Slot{'.', true, 0}, Sandbox::Slot{'.', true, 1}, Sandbox::Slot{'.', true, 2}}, 0);
    json steps = Steps({KeyboardStart(), Pressed("b"), Pressed("escape"), Pressed("b")});
    for (int i = 0; i < 4; ++i)
        steps = Steps({steps, Key("up"), Key("left")});
    steps = Steps({steps, Pressed("right"), Pressed("enter", 1.0)});
    const RunResult run = sandbox.Play(steps);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 5u);
    EXPECT_EQ(run.lines[0]["keys"]["bomb"], json::array({5, 5}));
    EXPECT_TRUE(run.lines[1]["keys"]["bomb"].is_null());
    EXPECT_EQ(run.lines[1]["prefs"]["ItemNumber_1"], 1);
    EXPECT_EQ(run.lines[3]["keys"]["bomb"], json::array({1, 2}));
    const json& after = run.last();
    EXPECT_TRUE(after["keys"]["bomb"].is_null());
    EXPECT_EQ(after["prefs"]["ItemNumber_1"], 0);
    // The 3×3 around (1, 2) is free; the filled cells beside it stay.
    for (const char* copy : {"engine_board", "board_view"}) {
        const std::vector<std::string> rows = Rows(after[copy]);
        for (int r = 0; r < 3; ++r) {
            std::string filled;
            for (char cell : rows[r])
                filled += cell == '.' ? '.' : 'X';
            EXPECT_EQ(filled, "X...X.....") << copy << " row " << r;
        }
    }
}

// The cell look is a setting: its button, the settings row under the frame rate, goes plain,
// symbols, colour-blind palette and back, stored at once and kept for the next run.
TEST(CellLookSetting, TheSettingsButtonGoesRoundTheLooksAndKeepsTheChoice) {
    const Sandbox sandbox(10);
    json steps = json::array({Until("btPlay", 20.0)});
    for (const char* key : {"tab", "tab", "tab", "tab", "enter"})
        steps = Steps({steps, Key(key), Wait(0.3)});
    for (int i = 0; i < 6; ++i)
        steps = Steps({steps, Key("tab")});
    steps = Steps({steps, Dump()});
    for (int i = 0; i < 4; ++i)
        steps = Steps({steps, Pressed("enter", 0.1)});
    const RunResult run = sandbox.Play(steps);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 5u);
    ASSERT_EQ(run.lines[0]["keys"]["focus"], "OnButtonCellLook");
    EXPECT_FALSE(run.lines[0]["prefs"].contains("CellLook"));
    const int looks[] = {1, 2, 0, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(run.lines[i + 1]["prefs"]["CellLook"], looks[i]) << "press " << i + 1;
    EXPECT_EQ(sandbox.Run({"prefs", "get", "CellLook"}).out, "1\n");
}

// ---- Readable text ----

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const json& rgb) {
    return 0.2126 * Linear(rgb[0]) + 0.7152 * Linear(rgb[1]) + 0.0722 * Linear(rgb[2]);
}

double Contrast(const json& a, const json& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text's colour laid over what is behind it, by its alpha.
json Over(const json& text, const json& behind) {
    const double a = text[3].get<int>() / 255.0;
    json out = json::array();
    for (int k = 0; k < 3; ++k)
        out.push_back(
            static_cast<int>(std::lround(text[k].get<int>() * a + behind[k].get<int>() * (1 - a))));
    return out;
}

class ReadableText : public ::testing::TestWithParam<int> {};

// Every text drawn on the home screen, its panels and dialogs, in play, paused and at game
// over stands 4.5:1 from what the app draws behind it (its middle and both sides), or from
// its outline where it has one; in the day and the night theme.
TEST_P(ReadableText, EveryTextStandsOutFromWhatIsBehindIt) {
    const int night = GetParam();
    const Sandbox sandbox(10);
    SaveOneDropFromGameOver(sandbox);
    sandbox.Store({{"FirstNightDays", night}});
    const json steps = Steps({
        Until("btPlay", 20.0),
        Wait(1.5),
        Dump(),
        Click("btSetting"),
        Wait(0.6),
        Dump(),
        Click("CloseSetting"),
        Wait(0.6),
        Click("btRate"),
        Wait(0.8),
        Dump(),
        Click("ClosePanelRate"),
        Wait(0.6),
        json{{"key", "back"}},
        Wait(0.6),
        Dump(),
        Click("OnButtonNoQuit"),
        Wait(0.6),
        Click("btPlay"),
        Wait(1.0),
        Dump(),
        Click("OnbuttonPause"),
        Wait(0.8),
        Dump(),
        Click("OnButtonContinue"),
        Wait(0.8),
        Key("1"),
        Key("enter"),
        Wait(0.3),
        Dump(),
        Wait(2.5),
        Dump(),
    });
    const RunResult run = sandbox.Play(steps);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 8u);
    EXPECT_TRUE(Has(run.last()["panels"], "GameOverPanel"));
    // Two rows and two columns one cell short, and the one cell for their corners: a clear of
    // two lines at once floats its score and its word of praise over the board.
    const Sandbox clearing(10);
    std::vector<std::string> rows(10, std::string(10, '.'));
    for (int k = 1; k < 10; ++k) {
        rows[0][k] = '4';
        rows[k][0] = '4';
    }
    clearing.SaveGame(
        rows,
        {Sandbox::Slot{'.', true, 0}, Sandbox::Slot{'.', true, 1}, Sandbox::Slot{'.', true, 2}}, 0);
    clearing.Store({{"FirstNightDays", night}});
    const RunResult cleared = clearing.Play(
        Steps({KeyboardStart(), Key("1"), Key("enter"), Wait(0.15), Dump(), Wait(0.3), Dump()}));
    ASSERT_EQ(cleared.status, 0) << cleared.err;
    std::vector<json> states = run.lines;
    states.insert(states.end(), cleared.lines.begin(), cleared.lines.end());
    int checked = 0;
    for (const json& state : states) {
        for (const json& text : state["text_backdrops"]) {
            // Drawn whole in a 2160 x 3840 window, at twice the canvas size: the text cache
            // rasterises up to 512 pixels.
            EXPECT_LE(text["size"].get<double>(), 256.0) << text["text"];
            // A text is checked at its full strength, as drawn over what is behind it; fading
            // in or out it passes through every contrast on its way.
            if (text["color"][3].get<int>() < 240) continue;
            ++checked;
            double worst = 1e9;
            for (const json& behind : text["behind"])
                worst = std::min(worst, Contrast(Over(text["color"], behind), behind));
            if (!text["outline"].is_null())
                worst = std::max(worst, Contrast(text["color"], text["outline"]));
            EXPECT_GE(worst, 4.5) << "\"" << text["text"].get<std::string>() << "\" "
                                  << text["color"] << " over " << text["behind"][1] << " in frame "
                                  << state["frame"];
        }
    }
    EXPECT_GT(checked, 40);
}

INSTANTIATE_TEST_SUITE_P(Themes, ReadableText, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "Night" : "Day"; });

}  // namespace
}  // namespace plinkora::e2e
