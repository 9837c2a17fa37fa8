// Seeded runs pinned as golden files: the final board view, engine board, score, tray and
// saved-game keys of autoplay runs must stay exactly as recorded. A change that means to
// alter them regenerates the files with:
//   PLINKORA_UPDATE_GOLDEN=1 build/release/tests/e2e/e2e_tests --gtest_filter='SyncGolden*'
#include <cstdlib>

#include "PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

struct GoldenRun {
    int size;
    std::uint32_t seed;
    int drops;
};

std::string Name(const GoldenRun& run) {
    return "autoplay_" + std::to_string(run.size) + "_seed" + std::to_string(run.seed);
}
void PrintTo(const GoldenRun& run, std::ostream* out) {
    *out << Name(run);
}

std::filesystem::path GoldenFile(const GoldenRun& run) {
    const char* source = std::getenv("PLINKORA_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tests/e2e/golden" /
           (Name(run) + ".json");
}

// What a run leaves that the game's rules decide: effects, sounds and frame counts are not
// part of it.
json Pinned(const json& state) {
    // The item stock a run starts with is the item tests' to pin; these runs pin the play.
    json prefs = state["prefs"];
    for (const char* key : {"IsFirstTimeItem", "ItemNumber_0", "ItemNumber_1", "ItemNumber_2"})
        prefs.erase(key);
    json tray = json::array();
    for (const json& slot : state["tray"])
        tray.push_back({{"letter", slot["letter"]}, {"picture", slot["picture"]}});
    return {{"board_view", state["board_view"]},
            {"engine_board", state["engine_board"]},
            {"board_pictures", state["board_pictures"]},
            {"engine_score", state["engine_score"]},
            {"tray", tray},
            {"prefs", prefs}};
}

class SyncGolden : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(SyncGolden, FinalStateMatchesTheRecordedRun) {
    const GoldenRun& param = GetParam();
    const Sandbox sandbox(param.size);
    const RunResult run = sandbox.Run({"--headless", "--autoplay", std::to_string(param.drops),
                                       "--seed", std::to_string(param.seed), "--dump-state"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u) << run.out;
    json got = {{"summary", run.lines[0]}, {"state", Pinned(run.lines[1])}};

    const std::filesystem::path file = GoldenFile(param);
    if (std::getenv("PLINKORA_UPDATE_GOLDEN")) {
        std::ofstream(file) << got.dump(1) << "\n";
        GTEST_SKIP() << "recorded " << file;
    }
    std::ifstream in(file);
    ASSERT_TRUE(in) << "no golden file " << file;
    const json want = json::parse(in);
    EXPECT_EQ(got["summary"], want["summary"]);
    for (const auto& [key, value] : want["state"].items())
        EXPECT_EQ(got["state"][key], value) << key;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SyncGolden,
                         ::testing::Values(GoldenRun{8, 1, 600}, GoldenRun{8, 2, 600},
                                           GoldenRun{8, 3, 600}, GoldenRun{10, 1, 600},
                                           GoldenRun{10, 2, 600}, GoldenRun{10, 3, 600}),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace plinkora::e2e
