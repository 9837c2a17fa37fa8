// Seeded runs pinned as golden files: the final board view, engine board, score, tray and
// saved-game keys of autoplay runs must stay exactly as recorded. A change that means to
// alter them regenerates the files with:
//   PLINKORA_UPDATE_GOLDEN=1 build/release/tests/e2e/e2e_tests --gtest_filter='SyncGolden*'
#include <cstdlib>

#include "tests/support/GoldenRuns.h"
#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

using plinkora_test::GoldenFile;
using plinkora_test::GoldenRun;
using plinkora_test::Name;

class SyncGolden : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(SyncGolden, FinalStateMatchesTheRecordedRun) {
    const GoldenRun& param = GetParam();
    const Sandbox sandbox(param.size);
    const RunResult run = sandbox.Run({"--headless", "--autoplay", std::to_string(param.drops),
                                       "--seed", std::to_string(param.seed), "--dump-state"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u) << run.out;
    json got = plinkora_test::Recorded(run.lines[0], run.lines[1]);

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
