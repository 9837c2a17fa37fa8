// Seeded runs pinned as golden files: the final board view, engine board, score, tray and
// saved-game keys of autoplay runs must stay exactly as recorded. A change that means to
// alter them regenerates the files with:
//   PLINKORA_UPDATE_GOLDEN=1 build/release/tests/e2e/e2e_tests --gtest_filter='SyncGolden*'
#include <cstdlib>

#include "tests/support/PlinkoraRun.h"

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

// The saved game's own keys; settings and services keep keys of their own beside them.
bool SavedGameKey(const std::string& key) {
    for (const char* prefix :
         {"NumberImageSquare_", "PieceActive_", "PieceSprite_", "numberPiece"}) {
        if (key.starts_with(prefix)) return true;
    }
    for (const char* name :
         {"SCORE", "BestScore", "GameOver", "firstTimePlay", "TheFirstTimeScore"}) {
        if (key == name) return true;
    }
    return false;
}

// What a run leaves that the game's rules decide: effects, sounds and frame counts are not
// part of it.
json Pinned(const json& state) {
    json saved = json::object();
    for (const auto& [key, value] : state["prefs"].items()) {
        if (SavedGameKey(key)) saved[key] = value;
    }
    json tray = json::array();
    for (const json& slot : state["tray"])
        tray.push_back({{"letter", slot["letter"]}, {"picture", slot["picture"]}});
    return {{"board_view", state["board_view"]},
            {"engine_board", state["engine_board"]},
            {"board_pictures", state["board_pictures"]},
            {"engine_score", state["engine_score"]},
            {"tray", tray},
            {"prefs", saved}};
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
