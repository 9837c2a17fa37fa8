// Tab as a keyboard player uses it in play, headless through the real app: one round over
// the tray pieces and the buttons, either way, and a held piece drawn lifted off the board.
#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

using Slot = Sandbox::Slot;

// What Tab reached: "slot N" for a held piece, the ringed button's name, or "nothing".
std::string Reached(const json& state) {
    const json& keys = state["keys"];
    if (!keys["held"].is_null()) return "slot " + std::to_string(keys["held"]["slot"].get<int>());
    if (!keys["focus"].is_null()) return keys["focus"];
    return "nothing";
}

std::vector<std::string> Round(const Sandbox& sandbox, const char* key, int presses) {
    json steps = KeyboardStart();
    for (int i = 0; i < presses; ++i)
        steps = Steps({steps, Key(key), Wait(0.2), Dump()});
    const RunResult run = sandbox.Play(steps);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> reached;
    for (const json& state : run.lines)
        reached.push_back(Reached(state));
    return reached;
}

const std::array<Slot, 3> kTray{Slot{'L', true, 0}, Slot{'o', true, 1}, Slot{'T', true, 2}};

// Tab goes piece, piece, piece, then every button, then the first piece again; Shift+Tab
// goes the same round backwards.
TEST(KeyboardRound, TabGoesRoundThePiecesAndTheButtonsAlike) {
    const Sandbox sandbox(10);
    sandbox.SaveGame({}, kTray, 0);
    const std::vector<std::string> forward = Round(sandbox, "tab", 16);
    ASSERT_EQ(forward.size(), 16u);
    ASSERT_EQ(std::vector<std::string>(forward.begin(), forward.begin() + 3),
              (std::vector<std::string>{"slot 0", "slot 1", "slot 2"}));
    // The buttons up to the first piece's return.
    std::vector<std::string> buttons;
    std::size_t back = 3;
    while (back < forward.size() && forward[back] != "slot 0")
        buttons.push_back(forward[back++]);
    ASSERT_LT(back, forward.size()) << "Tab never came back to the pieces";
    for (const char* name : {"OnbuttonPause", "ItemChangeBlock", "ItemBoom", "ItemBlock1x1"}) {
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), name), buttons.end()) << name;
    }
    // The round repeats exactly.
    const std::size_t length = 3 + buttons.size();
    for (std::size_t i = length; i < forward.size(); ++i)
        EXPECT_EQ(forward[i], forward[i - length]) << i;

    sandbox.SaveGame({}, kTray, 0);
    const std::vector<std::string> backward = Round(sandbox, "shift+tab", 16);
    ASSERT_EQ(backward.size(), 16u);
    std::vector<std::string> expected{"slot 2", "slot 1", "slot 0"};
    expected.insert(expected.end(), buttons.rbegin(), buttons.rend());
    for (std::size_t i = 0; i < backward.size(); ++i)
        EXPECT_EQ(backward[i], expected[i % expected.size()]) << i;
}

// A piece held by keys is drawn a little above the cells it would land on, the preview
// showing under it, as a dragged piece floats over its preview; a drop puts it on them.
TEST(KeyboardRound, AHeldPieceShowsLiftedUntilItIsDropped) {
    for (const int n : {8, 10}) {
        SCOPED_TRACE(n);
        const Sandbox sandbox(n);
        sandbox.SaveGame({}, kTray, 0);
        const RunResult run =
            sandbox.Play(Steps({KeyboardStart(), Dump(), Key("2"), Wait(0.3), Dump(), Key("left"),
                                Wait(0.1), Dump(), Key("enter"), Wait(0.5), Dump()}));
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 4u);
        const double pitch = run.lines[0]["geometry"]["pitch"];
        for (const json& held : {run.lines[1], run.lines[2]}) {
            const json& lift = held["keys"]["held"]["lift"];
            ASSERT_TRUE(lift.is_array()) << held["keys"].dump();
            EXPECT_NEAR(lift[0].get<double>(), 0.0, 0.5);
            EXPECT_GT(lift[1].get<double>(), 0.25 * pitch) << "drawn above its cells";
            EXPECT_LT(lift[1].get<double>(), 0.5 * pitch) << "yet over them";
        }
        const json& dropped = run.last();
        EXPECT_TRUE(dropped["keys"]["held"].is_null());
        EXPECT_FALSE(dropped["tray"][1]["active"]);
        int filled = 0;
        for (const std::string& row : Rows(dropped["board_view"]))
            filled += static_cast<int>(std::count(row.begin(), row.end(), '#'));
        EXPECT_EQ(filled, 4) << "the square landed";
    }
}

}  // namespace
}  // namespace plinkora::e2e
