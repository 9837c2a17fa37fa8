// How the board looks as a player changes it, headless through the real app: the theme
// chosen in the settings on every cell a clear frees or a piece lands on, and the board's
// colours once play continues after a game over.
#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

using Slot = Sandbox::Slot;

// A full board but for a free 2×2 corner and three single holes near the opposite
// corner, no two of them in a line with nothing else free: a one-cell piece dropped on the
// corner hole completes nothing, and then neither the 3×3 square nor the long bar fits.
std::vector<std::string> Cramped(int n) {
    std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(n, '3'));
    rows[0][0] = rows[0][1] = rows[1][0] = rows[1][1] = '.';
    rows[n - 1][n - 1] = rows[n - 1][n - 3] = rows[n - 3][n - 1] = '.';
    return rows;
}

// The drawn colour of cell (r, c) as [r, g, b, a].
const json& Colour(const json& state, int r, int c) {
    return state["board_colors"][r][c];
}

struct ThemeCase {
    int n;
    bool night;
};

class ThemeAfterAClear : public ::testing::TestWithParam<ThemeCase> {};

// The theme is switched in the settings once the board is built, then a one-cell piece
// completes the last row: while the row flashes and after it is gone, every background
// image shows the chosen theme's empty cell, the landing cell's too.
TEST_P(ThemeAfterAClear, EveryCellShowsTheThemeInForce) {
    const auto [n, night] = GetParam();
    const Sandbox sandbox(n);
    std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(n, '.'));
    rows[n - 1] = std::string(n - 1, '3') + ".";
    auto prepare = [&] {
        sandbox.SaveGame(rows, {Slot{'.', true, 0}, {'.', true, 1}, {'.', true, 2}}, 0);
    };
    prepare();
    const RunResult probe = sandbox.Play(Steps({PressPlay(), Dump()}));
    ASSERT_EQ(probe.status, 0) << probe.err;
    prepare();
    json theme = json::array();
    if (night) {
        theme = Steps({Until("btSetting"), Click("btSetting"), Wait(0.5),
                       Click("OnButtonNightOrDay"), Click("CloseSetting"), Wait(0.5)});
    }
    const RunResult run =
        sandbox.Play(Steps({theme, PressPlay(), DropOn(probe.last(), 0, n - 1, n - 1), Frames(1),
                            Dump(), Wait(1.5), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    const json& flashing = run.lines[0];
    const json& after = run.lines[1];
    ASSERT_EQ(after["prefs"].value("FirstNightDays", 0), night ? 1 : 0);
    EXPECT_EQ(Rows(after["board_view"]),
              std::vector<std::string>(static_cast<std::size_t>(n), std::string(n, '.')))
        << "the row cleared";
    const std::vector<std::string> themed(static_cast<std::size_t>(n),
                                          std::string(n, night ? 'n' : 'd'));
    EXPECT_EQ(Rows(flashing["board_background"]), themed);
    EXPECT_EQ(Rows(after["board_background"]), themed);
    // The flash: warm by day, cool by night, on every cell of the row.
    for (int c = 0; c < n; ++c) {
        const json& rgba = Colour(flashing, n - 1, c);
        SCOPED_TRACE(rgba.dump());
        ASSERT_GT(rgba[3].get<int>(), 0) << "still flashing at column " << c;
        if (night) {
            EXPECT_GT(rgba[2].get<int>(), rgba[0].get<int>()) << c;
        } else {
            EXPECT_GT(rgba[0].get<int>(), rgba[2].get<int>()) << c;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, ThemeAfterAClear,
                         ::testing::Values(ThemeCase{10, true}, ThemeCase{8, true},
                                           ThemeCase{10, false}),
                         [](const auto& info) {
                             return "Board" + std::to_string(info.param.n) +
                                    (info.param.night ? "Night" : "Day");
                         });

class ContinueLook : public ::testing::TestWithParam<int> {};

// Game over dims the filled cells; Continue brings back the colours they had in play, the
// last dropped cell's too.
TEST_P(ContinueLook, ContinueRestoresTheBoardsColours) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    auto prepare = [&] {
        sandbox.SaveGame(Cramped(n), {Slot{'.', true, 0}, Slot{'O', true, 5}, Slot{'H', true, 6}},
                         500, 400);
    };
    prepare();
    const RunResult probe = sandbox.Play(Steps({PressPlay(), Dump()}));
    ASSERT_EQ(probe.status, 0) << probe.err;
    const json& inPlay = probe.last();
    prepare();
    const RunResult run =
        sandbox.Play(Steps({PressPlay(), DropOn(inPlay, 0, n - 1, n - 1), Until("Continue", 6.0),
                            Dump(), Click("Continue"), Wait(1.0), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    const json& over = run.lines[0];
    const json& continued = run.lines[1];
    ASSERT_EQ(continued["prefs"]["GameOver"], 0);
    const std::vector<std::string> holes = Cramped(n);
    int compared = 0;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (holes[r][c] == '.') continue;
            SCOPED_TRACE(std::to_string(r) + ", " + std::to_string(c));
            EXPECT_NE(Colour(over, r, c), Colour(inPlay, r, c)) << "dimmed at game over";
            EXPECT_EQ(Colour(continued, r, c), Colour(inPlay, r, c));
            ++compared;
        }
    }
    EXPECT_EQ(compared, n * n - 7);
    // The one-cell piece dropped just before the game over is back from its dimming too.
    EXPECT_NE(Colour(continued, n - 1, n - 1), Colour(over, n - 1, n - 1));
}

INSTANTIATE_TEST_SUITE_P(Boards, ContinueLook, ::testing::Values(8, 10),
                         [](const auto& info) { return "Board" + std::to_string(info.param); });

}  // namespace
}  // namespace plinkora::e2e
