// The session as a host without the desktop's back ends builds it: null renderer and audio,
// no input, fonts, codec or downloads, a store in memory, and a loop of its own that calls
// Step once per animation frame. A seeded autoplay must end where the program's recorded
// run ends, and so must the next session built in the same process.
#include "app/AppSession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/media/NullAudio.h"
#include "platform/media/NullRenderer.h"
#include "platform/prefs/PrefsInMemory.h"
#include "platform/routines/QueuedWorkers.h"
#include "platform/system/Bound.h"
#include "platform/system/Folders.h"
#include "scene/BoardSizeSwitch.h"
#include "tests/support/GoldenRuns.h"
#include "tests/support/TempDir.h"

namespace plinkora {
namespace {

using nlohmann::json;
using plinkora_test::GoldenRun;

std::vector<json> JsonLines(const std::string& text) {
    std::vector<json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(json::parse(line, nullptr, false));
    }
    return lines;
}

TEST(AppSession, SteppedOnNullBackEndsItPlaysTheRecordedRun) {
    for (const GoldenRun run : {GoldenRun{8, 1, 600}, GoldenRun{10, 2, 600}}) {
        SCOPED_TRACE(plinkora_test::Name(run));
        const plinkora_test::TempDir temp;
        const platform::Folders folders = platform::Folders::Under(temp.path());
        platform::Folders::Create(folders.Data());
        const AppOptions options = AppOptions::Parse(
            {"--headless", "--board-size", std::to_string(run.size), "--autoplay",
             std::to_string(run.drops), "--seed", std::to_string(run.seed), "--dump-state"});
        platform::NullRenderer renderer;
        platform::NullAudio audio;
        std::ostringstream out;
        std::ostringstream err;
        AppSession::BackEnds backEnds;
        backEnds.renderer = &renderer;
        backEnds.audio = &audio;
        backEnds.out = &out;
        backEnds.err = &err;
        BoardSwitch::Store store = std::make_unique<platform::PrefsInMemory>();

        int frames = 0;
        {
            AppSession session(options, folders, std::nullopt, backEnds, store);
            while (session.Step())
                ++frames;
            EXPECT_EQ(session.status(), 0) << err.str();
            // An ended run stays ended: no frame runs, nothing more is printed.
            EXPECT_FALSE(session.Step());
        }
        // The loading scene, then at least a frame for each drop.
        EXPECT_GT(frames, run.drops);
        const std::vector<json> lines = JsonLines(out.str());
        ASSERT_EQ(lines.size(), 2u) << out.str();
        const json got = plinkora_test::Recorded(lines[0], lines[1]);

        std::ifstream in(plinkora_test::GoldenFile(run));
        ASSERT_TRUE(in) << "no golden file " << plinkora_test::GoldenFile(run);
        const json want = json::parse(in);
        EXPECT_EQ(got["summary"], want["summary"]);
        for (const auto& [key, value] : want["state"].items())
            EXPECT_EQ(got["state"][key], value) << key;
        // What the run left is in the host's store, for it to flush.
        const platform::PrefValue* score = store->Find("SCORE");
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(json(std::get<std::int32_t>(*score)), want["state"]["prefs"]["SCORE"]);
    }
}

// A page is a window run on a host without threads: every piece of work off the frames
// (the main scene's painting, the deals) waits in a queue for the loop to run it between
// two frames, and nothing else waits for it. A script that presses Play and then drops a
// piece must get there.
TEST(AppSession, AWindowOnAHostWithoutThreadsLoadsAndDeals) {
    const plinkora_test::TempDir temp;
    const platform::Folders folders = platform::Folders::Under(temp.path());
    platform::Folders::Create(folders.Data());
    std::ofstream(temp / "script.json") << R"([
        {"until": "btPlay", "timeout": 5}, {"click": "btPlay"}, {"wait": 1},
        {"drag": {"from": [0, -540], "to": [-48, 48], "steps": 12}}, {"wait": 1},
        {"dump": "state"}])";
    const AppOptions options =
        AppOptions::Parse({"--board-size", "8", "--seed", "1", "--ads", "off", "--script",
                           (temp / "script.json").string()});
    std::string error;
    std::optional<Script> script = Script::Load(options.script->string(), error);
    ASSERT_TRUE(script) << error;
    platform::NullRenderer renderer;
    platform::NullAudio audio;
    platform::QueuedWorkers workers;
    std::ostringstream out;
    std::ostringstream err;
    AppSession::BackEnds backEnds;
    backEnds.renderer = &renderer;
    backEnds.audio = &audio;
    backEnds.workers = &workers;
    backEnds.out = &out;
    backEnds.err = &err;
    BoardSwitch::Store store = std::make_unique<platform::PrefsInMemory>();
    {
        AppSession session(options, folders, std::move(script), backEnds, store);
        // Work the host queued runs before the next frame, whether or not anything waits.
        bool ran = false;
        const std::unique_ptr<platform::Workers::Task> queued = workers.Start([&] { ran = true; });
        ASSERT_TRUE(session.Step());
        EXPECT_TRUE(ran);
        EXPECT_EQ(session.Run(), 0) << err.str();
    }
    const std::vector<json> lines = JsonLines(out.str());
    ASSERT_EQ(lines.size(), 1u) << out.str() << err.str();
    // Play pressed, the first deal in the tray and one of its pieces on the board.
    EXPECT_EQ(lines[0]["scene"], "Kestrel");
    EXPECT_GT(lines[0]["engine_score"].get<int>(), 0) << lines[0].dump();
}

// A page shows its test runs in a window on a host without threads, but plays them as a
// headless run does: the seeded autoplay ends where the recorded run ends, and the page then
// plays on from there frame by frame. It keeps one store, so it offers no board switch.
TEST(AppSession, AWindowThatPlaysAsHeadlessPlaysTheRecordedRunThenPlaysOn) {
    const GoldenRun run{8, 1, 600};
    const plinkora_test::TempDir temp;
    const platform::Folders folders = platform::Folders::Under(temp.path());
    platform::Folders::Create(folders.Data());
    const AppOptions options = AppOptions::Parse({"--board-size", std::to_string(run.size),
                                                  "--autoplay", std::to_string(run.drops), "--seed",
                                                  std::to_string(run.seed), "--dump-state"});
    platform::NullRenderer renderer;
    platform::NullAudio audio;
    platform::QueuedWorkers workers;
    std::ostringstream out;
    std::ostringstream err;
    AppSession::BackEnds backEnds;
    backEnds.renderer = &renderer;
    backEnds.audio = &audio;
    backEnds.workers = &workers;
    backEnds.windowPixels = platform::PixelSize{540, 960};
    backEnds.out = &out;
    backEnds.err = &err;
    backEnds.playsAsHeadless = true;
    BoardSwitch::Store store = std::make_unique<platform::PrefsInMemory>();
    AppSession session(options, folders, std::nullopt, backEnds, store);
    EXPECT_EQ(platform::Bound<BoardSizeSwitch>(), nullptr) << "it opens no other store";
    EXPECT_FALSE(session.PlayOn()) << "no frame of play before the run has ended";
    EXPECT_EQ(session.Run(), 0) << err.str();
    const std::string printed = out.str();
    const std::vector<json> lines = JsonLines(printed);
    ASSERT_EQ(lines.size(), 2u) << printed;
    const json got = plinkora_test::Recorded(lines[0], lines[1]);
    std::ifstream in(plinkora_test::GoldenFile(run));
    ASSERT_TRUE(in) << "no golden file " << plinkora_test::GoldenFile(run);
    const json want = json::parse(in);
    EXPECT_EQ(got["summary"], want["summary"]);
    for (const auto& [key, value] : want["state"].items())
        EXPECT_EQ(got["state"][key], value) << key;

    for (int frame = 0; frame < 30; ++frame)
        ASSERT_TRUE(session.PlayOn()) << frame;
    EXPECT_EQ(out.str(), printed) << "playing on prints nothing more";
}

}  // namespace
}  // namespace plinkora
