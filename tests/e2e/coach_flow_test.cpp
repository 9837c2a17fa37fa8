// The coach as a player meets it, headless through the real app: the hint on the H key and
// the pause panel, and the marker after a weak drop.
#include "platform/sqlite/SqlitePrefsStore.h"
#include "platform/system/Folders.h"

#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

using Slot = Sandbox::Slot;

std::string Joined(const json& rows) {
    std::string text;
    for (const std::string& row : Rows(rows))
        text += (text.empty() ? "" : "/") + row;
    return text;
}

// A ten-cell board with room to spare: the plan depends on the order of the three pieces.
const std::vector<std::string> kSome10 = {
    "11......22", "1.......2.", "..........", "....33....", "....3.....",
    "..........", "..........", "5.........", "55.......4", "555....444",
};

TEST(CoachFlow, TheHintIsTheCliPlanAndLastsUntilTheNextDrop) {
    Sandbox sandbox(10);
    auto prepare = [&] {
        sandbox.SaveGame(kSome10, {Slot{'o', true, 0}, {'I', true, 1}, {'L', true, 2}}, 30);
    };
    prepare();
    // A second press while the hint shows asks nothing more.
    const RunResult run =
        sandbox.Play(Steps({PressPlay(), Key("h"), Frames(1), Key("h"), Frames(1), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json& state = run.last();
    ASSERT_TRUE(state.contains("hint")) << state.dump();

    const RunResult cli =
        sandbox.Shell(Sandbox::Quote(PLINKORA_CLI) + " best --coach --board " +
                      Sandbox::Quote(Joined(state["engine_board"])) + " --pieces oIL");
    ASSERT_EQ(cli.status, 0) << cli.err;
    const json& plan = cli.last();
    ASSERT_EQ(state["hint"].size(), plan["positions"].size());
    for (std::size_t i = 0; i < state["hint"].size(); ++i) {
        const json& step = state["hint"][i];
        EXPECT_EQ(step["piece"], std::string(1, plan["pieces"].get<std::string>()[i]));
        EXPECT_EQ(step["row"], plan["positions"][i][0]);
        EXPECT_EQ(step["column"], plan["positions"][i][1]);
    }
    // Counted in the game's events, in the store.
    {
        const platform::SqlitePrefsStore store(
            platform::Folders::Under(sandbox.root()).Data() / "prefs-10.sqlite",
            platform::SqlitePrefsStore::Options::Reader());
        int hints = 0;
        for (const platform::GameEvent& event : store.Events())
            hints += event.kind == platform::GameEvent::Kind::Hint ? 1 : 0;
        EXPECT_EQ(hints, 1);
    }

    // The first step of the plan, played: the hint goes.
    prepare();
    const json& first = state["hint"][0];
    const char letter = first["piece"].get<std::string>()[0];
    const int slot = letter == 'o' ? 0 : letter == 'I' ? 1 : 2;
    const auto [row, column] = ViewAnchor(letter, first["row"], first["column"]);
    const RunResult played = sandbox.Play(Steps(
        {PressPlay(), Key("h"), Frames(1), DropOn(state, slot, row, column), Wait(0.3), Dump()}));
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_FALSE(played.last().contains("hint")) << played.last().dump();
}

TEST(CoachFlow, TheHintComesFromThePausePanelAndNeverUnderAPanel) {
    Sandbox sandbox(8);
    sandbox.SaveGame(std::vector<std::string>(8, "........"),
                     {Slot{'o', true, 0}, {'.', true, 1}, {'h', true, 2}}, 0);
    struct Case {
        const char* name;
        json steps;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"H on the home screen", Steps({Until("btPlay"), Key("h"), Frames(2), Dump()}), false},
        {"H under the pause panel",
         Steps({PressPlay(), Click("OnbuttonPause"), Wait(0.5), Key("h"), Frames(2), Dump()}),
         false},
        {"the pause panel's button",
         Steps({PressPlay(), Click("OnbuttonPause"), Wait(0.5), Click("OnButtonHint"), Frames(2),
                Dump()}),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = sandbox.Play(c.steps);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.last().contains("hint"), c.shown) << run.last().dump();
        if (c.shown) {
            EXPECT_FALSE(Has(run.last()["active"], "PausePanel"));
        }
    }
}

TEST(CoachFlow, TheMarkerShowsTheBetterSpotOnlyWithTheSettingOn) {
    // Row 7 waits for a bar in its two free cells; the bar is dropped on top instead, and
    // nothing else in the tray can fill them.
    const std::vector<std::string> rows = {"........", "........", "........", "........",
                                           "........", "........", "........", "..333333"};
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        Sandbox sandbox(8);
        auto prepare = [&] {
            sandbox.SaveGame(rows, {Slot{'-', true, 0}, {'O', true, 1}, {'H', true, 2}}, 0);
            if (on) sandbox.Store({{"COACH_MARKER", 1}});
        };
        const json before = [&] {
            prepare();
            const RunResult run = sandbox.Play(Steps({PressPlay(), Dump()}));
            return run.last();
        }();
        prepare();
        const auto [row, column] = ViewAnchor('-', 0, 3);
        const RunResult run = sandbox.Play(Steps(
            {PressPlay(), DropOn(before, 0, row, column), Wait(0.2), Dump(), Wait(1.2), Dump()}));
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_GE(run.lines.size(), 2u);
        const json& after = run.lines[run.lines.size() - 2];
        ASSERT_EQ(after.contains("coach_marker"), on) << after.dump();
        if (on) {
            EXPECT_EQ(after["coach_marker"], json({{"piece", "-"}, {"row", 7}, {"column", 0}}));
        }
        // Brief: gone a little over a second later.
        EXPECT_FALSE(run.last().contains("coach_marker"));
    }
}

}  // namespace
}  // namespace plinkora::e2e
