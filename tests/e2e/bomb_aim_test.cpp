// Aiming the bomb as a player does, headless through the real app: anywhere over the board
// targets the nearest cell and lights its whole 3×3 block, a target with nothing to clear
// spends nothing and says so, and a tap's blast shows over the cross it clears.
#include <cmath>

#include "tests/support/ItemRow.h"
#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

using Slot = Sandbox::Slot;

const std::array<Slot, 3> kTray{Slot{'.', true, 0}, Slot{'.', true, 1}, Slot{'.', true, 2}};

// A drag from the bomb's button to a pointer position, held there for a dump.
json HoldBombAt(std::pair<double, double> at) {
    return Steps({Pointer("down", kBoomX, kItemRowY), Pointer("move", kBoomX, kItemRowY + 40),
                  Pointer("move", at.first, at.second), Dump()});
}

// Cells the bomb's target shows: a filled cell at its alpha, a free cell glowing faintly.
std::vector<std::string> Lit(const json& state) {
    std::vector<std::string> rows;
    for (const json& row : state["board_colors"]) {
        std::string line;
        for (const json& rgba : row)
            line += rgba[3] > 0 && rgba[3] < 128 ? '*' : '.';
        rows.push_back(line);
    }
    return rows;
}

// The 3×3 block around (r, c) marked '*' on an n×n board.
std::vector<std::string> Block(int n, int r, int c) {
    std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(n, '.'));
    for (int a = r - 1; a <= r + 1; ++a) {
        for (int b = c - 1; b <= c + 1; ++b) {
            if (a >= 0 && b >= 0 && a < n && b < n) rows[a][b] = '*';
        }
    }
    return rows;
}

class BombAim : public ::testing::TestWithParam<int> {};

// Off the centres the bomb still takes the nearest cell: a little short of halfway to the
// next cell on both axes, near a corner of the board, and near its far edge.
TEST_P(BombAim, AnywhereOverTheBoardTargetsTheNearestCell) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    sandbox.SaveGame({}, kTray, 0);
    const RunResult probe = sandbox.Play(Steps({PressPlay(), Dump()}));
    ASSERT_EQ(probe.status, 0) << probe.err;
    const json& rest = probe.last();
    struct Case {
        int r;
        int c;
        double dr;
        double dc;
    };
    const std::vector<Case> cases = {
        {4, 4, 0.45, 0.45}, {4, 4, -0.45, 0.4}, {0, 0, -0.45, -0.45}, {n - 1, 2, 0.45, -0.3}};
    json steps = PressPlay();
    for (const Case& k : cases)
        steps = Steps({steps, HoldBombAt(BombAt(rest, k.r, k.c, k.dr, k.dc)),
                       Pointer("up", kBoomX, kItemRowY), Wait(0.3)});
    // Just off the board's edge: no target.
    steps = Steps({steps, HoldBombAt(BombAt(rest, 0, 0, -0.6, 0.0)),
                   Pointer("up", kBoomX, kItemRowY), Wait(0.3), Dump()});
    sandbox.SaveGame({}, kTray, 0);
    const RunResult run = sandbox.Play(steps);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), cases.size() + 2);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE("cell " + std::to_string(k.r) + ", " + std::to_string(k.c));
        // The whole block shows, although the board is empty.
        EXPECT_EQ(Lit(run.lines[i]), Block(n, k.r, k.c));
    }
    EXPECT_EQ(Lit(run.lines[cases.size()]), Block(n, -5, -5)) << "off the board";
    // Let go over empty cells every time: nothing spent, the board as it was.
    const json& done = run.last();
    EXPECT_EQ(done["items"]["counts"][1], 1);
    EXPECT_EQ(Lit(done), Block(n, -5, -5));
}

// Over a filled board the block the nearest cell names is cleared, corner offsets and all.
TEST_P(BombAim, LetGoOffACentreClearsTheNearestCellsBlock) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    std::vector<std::string> full(static_cast<std::size_t>(n), std::string(n, '4'));
    full[n - 1][n - 1] = '.';
    sandbox.SaveGame(full, kTray, 10);
    const RunResult probe = sandbox.Play(Steps({PressPlay(), Dump()}));
    ASSERT_EQ(probe.status, 0) << probe.err;
    const auto at = BombAt(probe.last(), 2, 5, 0.46, -0.46);
    sandbox.SaveGame(full, kTray, 10);
    const RunResult run = sandbox.Play(Steps(
        {PressPlay(), HoldBombAt(at), Pointer("up", at.first, at.second), Wait(1.0), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(Lit(run.lines[0]), Block(n, 2, 5));
    const json& done = run.last();
    std::vector<std::string> expected(static_cast<std::size_t>(n), std::string(n, '#'));
    expected[n - 1][n - 1] = '.';
    for (int r = 1; r <= 3; ++r)
        for (int c = 4; c <= 6; ++c)
            expected[r][c] = '.';
    EXPECT_EQ(Rows(done["board_view"]), expected);
    EXPECT_EQ(Rows(done["engine_board"]), expected);
    EXPECT_EQ(done["items"]["counts"][1], 0);
}

// Over a block with nothing in it, by pointer or by keys, the bomb goes back unspent and a
// short notice says why; the notice goes after a moment.
TEST_P(BombAim, ATargetWithNothingToClearSpendsNothingAndSaysWhy) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    // Only the top-left corner is filled, away from the middle the keys start on.
    const std::vector<std::string> corner = {"44", "44"};
    sandbox.SaveGame(corner, kTray, 10);
    const RunResult probe = sandbox.Play(Steps({PressPlay(), Dump()}));
    ASSERT_EQ(probe.status, 0) << probe.err;
    const auto at = BombAt(probe.last(), n - 2, n - 2, 0.0, 0.0);
    struct Case {
        const char* name;
        json letGo;
    };
    const std::vector<Case> cases = {
        {"pointer", Steps({HoldBombAt(at), Pointer("up", at.first, at.second)})},
        {"keys", Steps({{{"key", "b"}}, Frames(2), {{"key", "enter"}}})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        sandbox.SaveGame(corner, kTray, 10);
        const RunResult run =
            sandbox.Play(Steps({PressPlay(), k.letGo, Wait(0.3), Dump(), Wait(2.0), Dump()}));
        ASSERT_EQ(run.status, 0) << run.err;
        const json& told = run.lines[run.lines.size() - 2];
        const json& later = run.last();
        EXPECT_EQ(told["items"]["counts"][1], 1) << "nothing spent";
        EXPECT_EQ(told["prefs"]["ItemNumber_1"], 1);
        EXPECT_EQ(Rows(told["engine_board"])[0].substr(0, 2), "##");
        EXPECT_EQ(told["texts"].value("BombNotice", ""), "Nothing to clear here");
        EXPECT_TRUE(told["keys"]["bomb"].is_null()) << "the bomb is back";
        EXPECT_FALSE(later["texts"].contains("BombNotice"));
        EXPECT_EQ(later["items"]["counts"][1], 1);
        EXPECT_EQ(Lit(later), Block(n, -5, -5));
    }
}

// A tap's icon goes off over the middle of rows and columns 3 and 4, which on the ten-cell
// board is not the board's middle.
TEST_P(BombAim, ATapsBlastShowsOverTheCrossItClears) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    sandbox.SaveGame({}, kTray, 0);
    const RunResult run =
        sandbox.Play(Steps({PressPlay(), Dump(), Click("ItemBoom"), Frames(2), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    const json& g = run.lines[0]["geometry"];
    const double pitch = g["pitch"];
    const json& icon = run.last()["items"]["bomb_icon"];
    ASSERT_TRUE(icon.is_array()) << run.last()["items"].dump();
    EXPECT_NEAR(icon[0].get<double>(), g["cell00"][0].get<double>() + 3.5 * pitch, 0.01);
    EXPECT_NEAR(icon[1].get<double>(), g["cell00"][1].get<double>() - 3.5 * pitch, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Boards, BombAim, ::testing::Values(8, 10),
                         [](const auto& info) { return "Board" + std::to_string(info.param); });

}  // namespace
}  // namespace plinkora::e2e
