/*
 * Runs the local advert network on a simulated clock and checks what each kind of advert reports
 * and puts on screen. A JSON text sets the behaviour: latency, fill, failing shows and the reward
 * delay. A test builds the network from it, loads an advert, lets simulated time pass, shows the
 * advert and compares the recorded events in order. Scene objects are looked up by name to see
 * whether an overlay or banner is there.
 */
#include "platform/adnet/LocalAdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/adnet/AdBanner.h"
#include "platform/adnet/AdOverlay.h"
#include "platform/adnet/LocalAppOpenAd.h"
#include "platform/adnet/LocalBannerView.h"
#include "platform/adnet/LocalInterstitialAd.h"
#include "platform/adnet/LocalRewardedAd.h"
#include "platform/net/ServiceWork.h"
#include "platform/routines/Time.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;

// A text that does not parse fails the test with the parser's message, and the defaults stand in
// so that the test can run on.
AdNetworkBehaviour Behaviour(const std::string& text) {
    std::string error;
    auto behaviour = AdNetworkBehaviour::Parse(text, error);
    EXPECT_TRUE(behaviour) << error;
    return behaviour.value_or(AdNetworkBehaviour{});
}

TEST(AdNetworkBehaviour, DefaultsAndRejectedFiles) {
    const AdNetworkBehaviour defaults = Behaviour("{}");
    EXPECT_EQ(defaults.latency, 0.5);
    EXPECT_EQ(defaults.fill, std::vector<bool>{true});
    EXPECT_FALSE(defaults.failToShow);
    EXPECT_EQ(defaults.rewardAfter, 5.0);
    const AdNetworkBehaviour all = Behaviour(
        R"({"latency": 0, "fill": [false, true], "fail_to_show": true, "reward_after": 2.5})");
    EXPECT_EQ(all.latency, 0.0);
    EXPECT_EQ(all.fill, (std::vector<bool>{false, true}));
    EXPECT_TRUE(all.failToShow);
    EXPECT_EQ(all.rewardAfter, 2.5);

    struct Bad {
        const char* text;
        const char* why;
    };
    // Each text breaks one rule, and the message must name the cause. A misspelt member is refused
    // too, so it cannot silently leave a default in force.
    const Bad bad[] = {
        {"[true]", "not a JSON object"},
        {"{\"latency\": ", "not a JSON object"},
        {R"({"latency": -1})", "\"latency\" must be"},
        {R"({"reward_after": "5"})", "\"reward_after\" must be"},
        {R"({"fill": []})", "\"fill\" must be"},
        {R"({"fill": [true, 1]})", "only true and false"},
        {R"({"fail_to_show": 1})", "\"fail_to_show\" must be"},
        {R"({"fil": true})", "unknown member \"fil\""},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        std::string error;
        EXPECT_FALSE(AdNetworkBehaviour::Parse(b.text, error));
        EXPECT_NE(error.find(b.why), std::string::npos) << error;
    }
}

TEST(AdNetworkBehaviour, FillListIsConsumedOnePerLoadAndItsLastEntryRepeats) {
    // Not const, since each NextFill() uses up an entry. Four entries serve the first four loads,
    // and the last, false, then answers the fifth and sixth.
    AdNetworkBehaviour b = Behaviour(R"({"fill": [false, false, true, false]})");
    std::vector<bool> got;
    for (int i = 0; i < 6; ++i)
        got.push_back(b.NextFill());
    EXPECT_EQ(got, (std::vector<bool>{false, false, true, false, false, false}));
    // The default fill list is a single true, so the false below comes from the switch alone.
    AdNetworkBehaviour off;
    off.adsOn = false;
    EXPECT_FALSE(off.NextFill());
}

// The network on the simulated clock, as a headless run has it.
class LocalAdNetworkTest : public ::testing::Test {
protected:
    void Build(const std::string& behaviour) {
        network_ = std::make_unique<LocalAdNetwork>(work_, Behaviour(behaviour));
    }
    // Work that is due is settled before the scene's frame, so with a latency of 0 a single
    // Frame() completes a load.
    void Frame() {
        work_.Settle();
        runtime_.Frame();
    }
    void RunFor(double seconds) {
        // The small margin keeps rounding in the summed frame times from costing an extra frame
        // when the span is a whole number of frames.
        const double end = Time::unscaledTimeAsDouble() + seconds - 1e-6;
        while (Time::unscaledTimeAsDouble() < end)
            Frame();
    }
    // Calls the button's handler directly, without pointer events. ASSERT_NE needs a function
    // returning void, and on failure it leaves only this helper, not the test.
    static void ClickClose() {
        GameObject* close = GameObject::Find("AdClose");
        ASSERT_NE(close, nullptr);
        close->GetComponent<Button>()->onClick();
    }

    // The order matters: the work takes its queue from the runtime, and the network takes the
    // work. Destruction runs the other way, so neither loses what it was built on.
    Runtime runtime_;
    ServiceWork work_{ServiceWork::Timing::Simulated, runtime_.mainThreadQueue(),
                      [] { return Time::unscaledTimeAsDouble(); }};
    std::unique_ptr<LocalAdNetwork> network_;
    Lines events_;
};

TEST_F(LocalAdNetworkTest, LoadsCompleteOnAWorkerAfterTheLatency) {
    Build(R"({"latency": 0.5, "fill": [false, true]})");
    const auto mainThread = std::this_thread::get_id();
    // Holds both adverts past the loop so that their state can be asked after the loads finish.
    std::vector<std::shared_ptr<LocalInterstitialAd>> ads;
    for (int i = 0; i < 2; ++i) {
        auto ad = LocalInterstitialAd::Create(*network_, "unit");
        ad->OnAdLoaded = [&, mainThread] {
            // Load callbacks arrive on the worker, so a handler must not assume that it is on the
            // scene's thread.
            EXPECT_NE(std::this_thread::get_id(), mainThread);
            events_.push_back("loaded");
        };
        ad->OnAdFailedToLoad = [&](const std::string& error) {
            events_.push_back("failed: " + error);
        };
        ad->LoadAd(AdRequest().AddKeyword("plinkora"));
        ads.push_back(ad);
    }
    // 0.45 s is just short of the latency of 0.5 s, and the further 0.1 s goes past it. The first
    // load takes the false entry and fails; the second takes the true one.
    RunFor(0.45);
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(ads[1]->IsLoaded());
    RunFor(0.1);
    EXPECT_EQ(events_, (Lines{"failed: No fill", "loaded"}));
    EXPECT_FALSE(ads[0]->IsLoaded());
    EXPECT_TRUE(ads[1]->IsLoaded());
}

TEST_F(LocalAdNetworkTest, AdvertsOffFailEveryLoad) {
    AdNetworkBehaviour off;
    off.adsOn = false;
    network_ = std::make_unique<LocalAdNetwork>(work_, off);
    auto ad = LocalRewardedAd::Create(*network_, "unit");
    ad->OnAdFailedToLoad = [&](const std::string& error) { events_.push_back(error); };
    ad->LoadAd({});
    // One second covers the default latency of 0.5 s. The error differs from the \"No fill\" of an
    // empty answer.
    RunFor(1.0);
    EXPECT_EQ(events_, (Lines{"Adverts are off"}));
}

TEST_F(LocalAdNetworkTest, RewardedEarnsOnlyOnceItsCountdownCompletes) {
    Build(R"({"latency": 0, "reward_after": 3})");
    for (const bool watchToTheEnd : {false, true}) {
        SCOPED_TRACE(watchToTheEnd);
        events_.clear();
        auto ad = LocalRewardedAd::Create(*network_, "unit");
        ad->OnUserEarnedReward = [&] { events_.push_back("reward"); };
        ad->OnAdClosed = [&] { events_.push_back("closed"); };
        ad->LoadAd({});
        Frame();
        ASSERT_TRUE(ad->IsLoaded());
        ad->Show();
        // A loaded advert is good for one show, so it stops being loaded at once.
        EXPECT_FALSE(ad->IsLoaded());
        Frame();
        GameObject* overlay = GameObject::Find("AdOverlay");
        ASSERT_NE(overlay, nullptr);
        // The close button is there from the start, so the user can leave before the reward is
        // earned.
        EXPECT_NE(GameObject::Find("AdClose"), nullptr);
        EXPECT_EQ(overlay->FindDeep("AdCountdown")->GetComponent<Text>()->text, "Reward in 3 s");
        // With the frame already run, 2.9 s stops just short of the 3 s countdown and closing
        // earns nothing. After the full 3 s the reward is reported before the close.
        RunFor(watchToTheEnd ? 3.0 : 2.9);
        ClickClose();
        Frame();
        EXPECT_EQ(GameObject::Find("AdOverlay"), nullptr);
        EXPECT_EQ(events_, (watchToTheEnd ? Lines{"reward", "closed"} : Lines{"closed"}));
    }
}

TEST_F(LocalAdNetworkTest, FailingShows) {
    Build(R"({"latency": 0, "fail_to_show": true})");
    auto rewarded = LocalRewardedAd::Create(*network_, "unit");
    rewarded->OnAdFailedToShow = [&](const std::string&) { events_.push_back("rewarded failed"); };
    auto interstitial = LocalInterstitialAd::Create(*network_, "unit");
    interstitial->OnAdClosed = [&] { events_.push_back("interstitial closed"); };
    rewarded->LoadAd({});
    interstitial->LoadAd({});
    Frame();
    // Both adverts load normally and fail only here. The rewarded one reports a failed show, while
    // the interstitial reports that it closed, so a caller waiting for the close still goes on.
    rewarded->Show();
    interstitial->Show();
    Frame();
    EXPECT_EQ(GameObject::Find("AdOverlay"), nullptr);
    EXPECT_EQ(events_, (Lines{"rewarded failed", "interstitial closed"}));
}

TEST_F(LocalAdNetworkTest, InterstitialAndAppOpenCloseByThemselves) {
    Build(R"({"latency": 0})");
    auto interstitial = LocalInterstitialAd::Create(*network_, "unit");
    interstitial->OnAdClosed = [&] { events_.push_back("closed"); };
    interstitial->LoadAd({});
    Frame();
    interstitial->Show();
    // The two spans put the closing between 4.9 s and 5.1 s after the show, without any click.
    RunFor(4.9);
    EXPECT_NE(GameObject::Find("AdOverlay"), nullptr);
    RunFor(0.2);
    EXPECT_EQ(GameObject::Find("AdOverlay"), nullptr);

    std::shared_ptr<LocalAppOpenAd> appOpen;
    LocalAppOpenAd::Load(
        *network_, "unit", LocalAppOpenAd::Orientation::LandscapeLeft, {},
        [&](std::shared_ptr<LocalAppOpenAd> ad, std::string) { appOpen = std::move(ad); });
    Frame();
    ASSERT_TRUE(appOpen);
    appOpen->OnAdDidPresentFullScreenContent = [&] { events_.push_back("presented"); };
    appOpen->OnAdDidRecordImpression = [&] { events_.push_back("impression"); };
    appOpen->OnPaidEvent = [&](std::int64_t amount, const std::string& currency) {
        events_.push_back("paid " + std::to_string(amount) + " " + currency);
    };
    appOpen->OnAdDidDismissFullScreenContent = [&] { events_.push_back("dismissed"); };
    appOpen->OnAdFailedToPresentFullScreenContent = [&](const std::string&) {
        events_.push_back("present failed");
    };
    appOpen->Show();
    ClickClose();
    // No frame runs between these calls, so the events come from within them. An app open advert
    // can be presented once; the second show reports a failure instead.
    appOpen->Show();
    EXPECT_EQ(events_, (Lines{"closed", "presented", "impression", "paid 0 XXX", "dismissed",
                              "present failed"}));
}

TEST_F(LocalAdNetworkTest, BannerStripAtTheBottomFollowsShowHideAndDestroy) {
    Build(R"({"latency": 0.2})");
    auto banner =
        LocalBannerView::Create(*network_, "unit", kCanvasWidth, LocalBannerView::Position::Bottom);
    banner->OnBannerAdLoaded = [&] { events_.push_back("loaded"); };
    banner->LoadAd({});
    Frame();
    // After one frame the latency of 0.2 s is not over, so there is no strip yet. Once loaded, it
    // appears without a call to Show().
    EXPECT_EQ(GameObject::Find("AdBanner"), nullptr);
    RunFor(0.3);
    GameObject* strip = GameObject::Find("AdBanner");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(events_, Lines{"loaded"});
    // Positions are measured from the centre of the canvas, so the strip's lower edge, its centre
    // less half its height, must lie at minus half the canvas height.
    EXPECT_FLOAT_EQ(strip->position().y - strip->size.y / 2, -kCanvasHeight / 2);
    EXPECT_FLOAT_EQ(strip->size.x, kCanvasWidth);
    banner->Hide();
    EXPECT_EQ(GameObject::Find("AdBanner"), nullptr);
    banner->Show();
    EXPECT_NE(GameObject::Find("AdBanner"), nullptr);
    banner->Destroy();
    Frame();
    EXPECT_EQ(GameObject::Find("AdBanner"), nullptr);
}

}  // namespace
}  // namespace platform
