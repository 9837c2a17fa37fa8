// Minimising the game after an item's video, headless through the real app: once the
// item's advert has closed (or none was ready) the next minimise opens the pause panel, as
// it does before any item is used; while the advert plays it does not.
#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

using Slot = Sandbox::Slot;

json App(const char* what) {
    return {{"app", what}};
}

const std::array<Slot, 3> kTray{Slot{'o', true, 0}, Slot{'i', true, 1}, Slot{'.', true, 2}};

struct Case {
    const char* name;
    const char* button;
    // The stand-in's outcome, or empty for the local ad network.
    const char* video;
    // Minimised (and back) while the network's advert plays, too.
    bool minimisedDuring = false;
};

class VideoThenMinimise : public ::testing::TestWithParam<Case> {};

TEST_P(VideoThenMinimise, TheNextMinimiseOpensThePausePanel) {
    const Case& k = GetParam();
    const Sandbox sandbox(10);
    sandbox.SaveGame({}, kTray, 0);
    // The bomb asks for a video once its stored one is spent.
    json use = Steps({Click(k.button)});
    if (std::string(k.button) == "ItemBoom") use = Steps({Click(k.button), Wait(1.0), use});
    std::vector<std::string> options;
    json watch = Steps({Wait(1.5)});
    if (std::string(k.video).empty()) {
        const auto network = sandbox.root() / "ads.json";
        std::ofstream(network) << json({{"latency", 0.1}, {"reward_after", 1.0}}).dump();
        options = {"--ad-network", network.string()};
        json during = json::array();
        // A minimise while the advert plays is the advert's, not the game's.
        if (k.minimisedDuring) during = Steps({App("pause"), Frames(2), Dump(), App("resume")});
        watch = Steps({Until("AdClose", 3.0), during, Wait(1.2), Click("AdClose"), Wait(1.5)});
    } else {
        // Verbose, for the stand-in's line that the video was asked for.
        options = {"--video", k.video, "--verbose"};
    }
    const RunResult run = sandbox.Play(
        // A moment for the network's first video to load.
        Steps({PressPlay(), Wait(1.0), use, watch, App("pause"), Frames(2), Dump()}), options);
    ASSERT_EQ(run.status, 0) << run.err;
    if (!std::string(k.video).empty()) {
        EXPECT_NE(run.err.find("(stand-in): " + std::string(k.video)), std::string::npos)
            << "the video was asked for";
    }
    const json& after = run.last();
    EXPECT_TRUE(Has(after["panels"], "PausePanel")) << after["panels"];
    ASSERT_EQ(run.lines.size(), k.minimisedDuring ? 2u : 1u);
    if (k.minimisedDuring) {
        EXPECT_FALSE(Has(run.lines[0]["panels"], "PausePanel")) << "during the advert";
    }
}

INSTANTIATE_TEST_SUITE_P(Items, VideoThenMinimise,
                         ::testing::Values(Case{"ChangeWatched", "ItemChangeBlock", "finished"},
                                           Case{"ChangeSkipped", "ItemChangeBlock", "skipped"},
                                           Case{"BombNotReady", "ItemBoom", "not-ready"},
                                           Case{"BombWatched", "ItemBoom", "finished"},
                                           Case{"ChangeOnTheAdNetwork", "ItemChangeBlock", ""},
                                           Case{"BombOnTheAdNetwork", "ItemBoom", ""},
                                           Case{"MinimisedDuringTheAdvert", "ItemChangeBlock", "",
                                                true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plinkora::e2e
