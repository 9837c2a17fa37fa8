// Autoplay: long games through the real input path, with every drop checked by the app
// itself (board view, engine board, stored cells, score and tray must agree).
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

class Autoplay : public ::testing::TestWithParam<int> {};

TEST_P(Autoplay, TwoThousandDropsWithoutAViolation) {
    const Sandbox sandbox(GetParam());
    const RunResult run =
        sandbox.Run({"--headless", "--autoplay", "2000", "--seed", "11", "--ads", "off"});
    ASSERT_EQ(run.status, 0) << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
    ASSERT_EQ(run.lines.size(), 1u) << run.out;
    const json& summary = run.last();
    EXPECT_EQ(summary["drops"], 2000);
    EXPECT_EQ(summary["violations"], 0);
    EXPECT_GT(summary["lines"].get<int>(), 0);
    EXPECT_GE(summary["games"].get<int>(), 1);
    // The store holds what the summary reports.
    const RunResult best = sandbox.Run({"prefs", "get", "BestScore"});
    EXPECT_EQ(best.out, std::to_string(summary["best"].get<int>()) + "\n");
}

INSTANTIATE_TEST_SUITE_P(BoardSizes, Autoplay, ::testing::Values(8, 10),
                         [](const auto& info) { return "Board" + std::to_string(info.param); });

TEST_P(Autoplay, TwoThousandDropsWithItemsWithoutAViolation) {
    const Sandbox sandbox(GetParam());
    const RunResult run =
        sandbox.Run({"--headless", "--autoplay", "2000", "--items", "--seed", "11"});
    ASSERT_EQ(run.status, 0) << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
    ASSERT_EQ(run.lines.size(), 1u) << run.out;
    const json& summary = run.last();
    EXPECT_EQ(summary["drops"], 2000);
    EXPECT_EQ(summary["violations"], 0);
    // The items come up a few times a game, as far as their one use each allows.
    EXPECT_GE(summary["items"].get<int>(), 3 * summary["games"].get<int>());
}

// By keys alone: the same choices land where the drags land, so without items the keyboard
// plays the pointer's game drop for drop.
TEST_P(Autoplay, TwoThousandDropsByKeysPlayThePointersGame) {
    const Sandbox pointer(GetParam());
    const Sandbox keys(GetParam());
    const std::vector<std::string> args{"--headless", "--autoplay", "2000", "--seed", "11"};
    std::vector<std::string> keyArgs = args;
    keyArgs.push_back("--keyboard");
    auto byPointer = std::async(std::launch::async, [&] { return pointer.Run(args); });
    const RunResult byKeys = keys.Run(keyArgs);
    const RunResult pointerRun = byPointer.get();
    ASSERT_EQ(byKeys.status, 0) << byKeys.err.substr(
        byKeys.err.size() > 4000 ? byKeys.err.size() - 4000 : 0);
    ASSERT_EQ(pointerRun.status, 0) << pointerRun.err;
    EXPECT_EQ(byKeys.last()["violations"], 0);
    EXPECT_EQ(byKeys.last(), pointerRun.last());
}

// With items too: the bomb, the single cell, the change, the pause and game-over panels and
// the adverts are all reached by letters, Tab and Enter.
TEST_P(Autoplay, TwoThousandDropsByKeysWithItemsWithoutAViolation) {
    const Sandbox sandbox(GetParam());
    const RunResult run =
        sandbox.Run({"--headless", "--autoplay", "2000", "--keyboard", "--items", "--seed", "11"});
    ASSERT_EQ(run.status, 0) << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
    const json& summary = run.last();
    EXPECT_EQ(summary["drops"], 2000);
    EXPECT_EQ(summary["violations"], 0);
    EXPECT_GE(summary["items"].get<int>(), 3 * summary["games"].get<int>());
    EXPECT_GT(summary["games"].get<int>(), 1);
}

// By a game controller alone: the same choices, carried by the shoulders, the d-pad and the
// stick, land where the drags land, so the pad too plays the pointer's game drop for drop.
TEST_P(Autoplay, TwoThousandDropsByPadPlayThePointersGame) {
    const Sandbox pointer(GetParam());
    const Sandbox pad(GetParam());
    const std::vector<std::string> args{"--headless", "--autoplay", "2000", "--seed", "11"};
    std::vector<std::string> padArgs = args;
    padArgs.push_back("--gamepad");
    auto byPointer = std::async(std::launch::async, [&] { return pointer.Run(args); });
    const RunResult byPad = pad.Run(padArgs);
    const RunResult pointerRun = byPointer.get();
    ASSERT_EQ(byPad.status, 0) << byPad.err.substr(byPad.err.size() > 4000 ? byPad.err.size() - 4000
                                                                           : 0);
    ASSERT_EQ(pointerRun.status, 0) << pointerRun.err;
    EXPECT_EQ(byPad.last()["violations"], 0);
    EXPECT_EQ(byPad.last(), pointerRun.last());
}

// With items and adverts too: the bomb, the single cell, the change, the pause and game-over
// panels, the adverts' close and the notices are all reached by the pad's buttons and the
// focus ring it steers.
TEST_P(Autoplay, TwoThousandDropsByPadWithItemsAndAdvertsWithoutAViolation) {
    const Sandbox sandbox(GetParam());
    const RunResult run = sandbox.Run({"--headless", "--autoplay", "2000", "--gamepad", "--items",
                                       "--ads", "on", "--seed", "11"});
    ASSERT_EQ(run.status, 0) << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
    const json& summary = run.last();
    EXPECT_EQ(summary["drops"], 2000);
    EXPECT_EQ(summary["violations"], 0);
    EXPECT_GE(summary["items"].get<int>(), 3 * summary["games"].get<int>());
    EXPECT_GT(summary["games"].get<int>(), 1);
}

// A stored score at the 32-bit limit (a damaged or edited store) is played on at the game's
// own limit: no drop overflows it into a negative score.
TEST(AutoplayScoreLimit, AScoreAtTheIntegerLimitStaysThereForThirtyDrops) {
    const Sandbox sandbox(10);
    sandbox.SaveGame(
        {}, {Sandbox::Slot{'o', true, 1}, Sandbox::Slot{'L', true, 2}, Sandbox::Slot{'.', true, 3}},
        2147483647, 2147483647);
    const RunResult run = sandbox.Run({"--headless", "--autoplay", "30", "--seed", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.last()["violations"], 0);
    EXPECT_EQ(sandbox.Run({"prefs", "get", "SCORE"}).out, "2000000000\n");
    // The best score on disk never goes back, not even to the game's limit.
    EXPECT_EQ(sandbox.Run({"prefs", "get", "BestScore"}).out, "2147483647\n");
}

// The landscape layout: the board beside the tray at 80 % of a 1080-unit height, played
// through the same pointer path without a violation.
class LandscapeAutoplay : public ::testing::TestWithParam<int> {};

TEST_P(LandscapeAutoplay, PlaysBesideTheTray) {
    const Sandbox sandbox(GetParam());
    const RunResult run = sandbox.Run(
        {"--headless", "--landscape", "--autoplay", "300", "--seed", "5", "--dump-state"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u) << run.out;
    EXPECT_EQ(run.lines[0]["violations"], 0);
    const json& geometry = run.lines[1]["geometry"];
    EXPECT_EQ(geometry["orientation"], "landscape");
    EXPECT_EQ(geometry["pitch"], GetParam() == 10 ? 86.0 : 108.0);
    // Every tray slot lies right of the board's last column.
    const double boardRight =
        geometry["cell00"][0].get<double>() + (GetParam() - 0.5) * geometry["pitch"].get<double>();
    for (const json& slot : run.lines[1]["tray"])
        EXPECT_GT(slot["at"][0].get<double>() - 150.0, boardRight) << slot;
}

INSTANTIATE_TEST_SUITE_P(BoardSizes, LandscapeAutoplay, ::testing::Values(8, 10),
                         [](const auto& info) { return "Board" + std::to_string(info.param); });

// Videos that are not watched to the end: the items they would buy do nothing and cost
// nothing, which the run checks against what the game was told, whether a notice showed or
// not (the stand-in shows none; the ad network's day-long reward is given up, as a player
// would, by closing the advert unwatched).
TEST(AutoplayVideos, ItemsBoughtByVideosNotWatchedDoNothingWithoutAFalseAlarm) {
    const Sandbox sandbox(10);
    const auto longReward = sandbox.root() / "long-reward.json";
    std::ofstream(longReward) << R"({"reward_after": 86400})";
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"skipped", {"--video", "skipped"}},
        {"failed", {"--video", "failed"}},
        {"not ready", {"--video", "not-ready"}},
        {"a reward a day away", {"--ad-network", longReward.string()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(sandbox.root() / "data");
        std::vector<std::string> args{"--headless", "--autoplay", "300", "--items", "--seed", "7"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult run = sandbox.Run(args);
        EXPECT_EQ(run.status, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000
                                                                         : 0);
        ASSERT_FALSE(run.lines.empty()) << run.err;
        EXPECT_EQ(run.last()["drops"], 300);
        EXPECT_EQ(run.last()["violations"], 0);
        EXPECT_GE(run.last()["items"].get<int>(), 10);
        EXPECT_FALSE(run.last().contains("stopped"));
    }
}

// A run that cannot play all its drops says why, in one line and in its summary: here the
// game itself is asked to stop halfway.
TEST(AutoplayStop, ARunStoppedEarlySaysWhy) {
    const Sandbox sandbox(10);
    // One polite kill, as a desktop sends when its session ends.
    std::string command = "(";
    command += sandbox.CommandLine({"--headless", "--autoplay", "10000000", "--seed", "3"});
    command += " & game=$!; sleep 1; kill -TERM $game; wait $game)";
    const RunResult run = sandbox.Shell(command);
    EXPECT_EQ(run.status, 1) << run.err;
    ASSERT_EQ(run.lines.size(), 1u) << run.out;
    EXPECT_LT(run.last()["drops"].get<int>(), 10000000);
    EXPECT_EQ(run.last()["violations"], 0);
    EXPECT_EQ(run.last()["stopped"], "the game stopped running");
    std::size_t lines = 0;
    for (std::size_t at = run.err.find("Autoplay stops at drop "); at != std::string::npos;
         at = run.err.find("Autoplay stops at drop ", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1u) << run.err;
}

TEST(AutoplaySeed, SameSeedPlaysTheSameGame) {
    auto play = [](std::uint32_t seed) {
        const Sandbox sandbox(8);
        const std::vector<std::string> args{"--headless", "--autoplay",         "150",
                                            "--seed",     std::to_string(seed), "--dump-state"};
        const RunResult run = sandbox.Run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.lines;
    };
    const std::vector<json> first = play(3);
    const std::vector<json> again = play(3);
    const std::vector<json> other = play(4);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(again.size(), 2u);
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(first[0], again[0]);
    EXPECT_EQ(first[1]["prefs"], again[1]["prefs"]);
    EXPECT_EQ(first[1]["board_view"], again[1]["board_view"]);
    EXPECT_NE(first[1]["prefs"], other[1]["prefs"]);
}

}  // namespace
}  // namespace plinkora::e2e
