/*
 * Drives the advert code against a local network and checks what reaches the screen, the callbacks
 * and the load count. The fixture's Start brings up the services, enters a scene and asks for
 * adverts; a JSON text sets the network's latency and fill. RunFor then moves the world's time on,
 * so an expectation belongs to a moment on that timeline. Tests that need a setting in place
 * before loading, or the banner alone, order these steps themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/Admobs.h"
#include "ads/AdsManager.h"
#include "platform/adnet/LocalRewardedAd.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "services/DataManager.h"
#include "tests/support/ServicesWorld.h"

namespace plinkora {
namespace {

using platform::GameObject;
using Lines = std::vector<std::string>;

class Ads : public ::testing::Test {
protected:
    void Start(const std::string& behaviour) {
        world_.Start("", behaviour);
        world_.LoadScene("Kestrel");
        AdsManager::Instance()->LoadAd();
    }
    // Counts the load requests of all advert kinds together, so tests compare differences or keep
    // to one kind.
    int loads() const { return world_.network->loadsRequested(); }

    testing::ServicesWorld world_;
};

TEST_F(Ads, InterstitialIntervalCountsFromStartAndFromTheLastShown) {
    Start(R"({"latency": 0.5})");
    AdsManager* ads = AdsManager::Instance();
    ads->ShowBanner();
    // One second covers the 0.5 s latency, so the refusal below can only come from the interval.
    world_.RunFor(1.0);
    ASSERT_TRUE(Admobs::Instance()->IsInterstitialAdLoaded());
    EXPECT_FALSE(ads->CheckInterstitial()) << "within the first DelayFullBanner seconds";
    world_.RunFor(4.0);
    EXPECT_TRUE(ads->CheckInterstitial());

    Lines calls;
    const int before = loads();
    // The callback records the load count at the moment it runs; equal to before, it shows that
    // the reload had not begun.
    ads->ShowInterstitial([&] { calls.push_back("closed, loads " + std::to_string(loads())); });
    EXPECT_EQ(ads->currentInterNet, "admob");
    EXPECT_TRUE(ads->PauseByAds);
    EXPECT_FALSE(ads->CheckInterstitial());
    EXPECT_EQ(GameObject::Find("AdBanner"), nullptr);
    world_.RunFor(5.1);  // the house interstitial closes by itself
    EXPECT_EQ(calls, Lines{"closed, loads " + std::to_string(before)})
        << "the callback runs before the next interstitial starts loading";
    EXPECT_EQ(loads(), before + 1);
    EXPECT_FALSE(ads->PauseByAds);
    EXPECT_NE(GameObject::Find("AdBanner"), nullptr);
    // The reload takes 0.5 s, and 5.1 + 1.0 = 6.1 s have passed since the last showing, so both
    // conditions hold again.
    world_.RunFor(1.0);
    EXPECT_TRUE(Admobs::Instance()->IsInterstitialAdLoaded());
    EXPECT_TRUE(ads->CheckInterstitial()) << "5 s after the last one was shown";
}

TEST(AdvertsOn, FollowsTheBoundNetwork) {
    testing::ServicesWorld world;
    EXPECT_FALSE(AdsManager::AdvertsOn()) << "no network bound";
    world.Start("", "{}");
    EXPECT_TRUE(AdsManager::AdvertsOn());
    // Changed on the running network, so AdvertsOn must ask it at each call and not remember an
    // answer.
    world.network->behaviour().adsOn = false;
    EXPECT_FALSE(AdsManager::AdvertsOn());
}

TEST_F(Ads, DelayFullBannerZeroDependsOnLoadingAlone) {
    DataManager::DelayFullBanner(0.0f);
    Start(R"({"latency": 0.5})");
    EXPECT_FALSE(AdsManager::Instance()->CheckInterstitial());
    world_.RunFor(0.6);
    EXPECT_TRUE(AdsManager::Instance()->CheckInterstitial());
}

TEST_F(Ads, InterstitialWithNothingLoadedChangesNothing) {
    Start(R"({"fill": false})");
    AdsManager* ads = AdsManager::Instance();
    ads->ShowBanner();
    world_.RunFor(1.0);
    bool called = false;
    ads->ShowInterstitial([&] { called = true; });
    // A caller must not wait for this callback: with no advert to show, it is dropped.
    EXPECT_FALSE(called);
    EXPECT_EQ(ads->lastTimeAds, 0.0f);
    EXPECT_EQ(ads->currentInterNet, "");
    EXPECT_FALSE(ads->PauseByAds);
}

// Without Setup: the banner alone, so every load of the network is the banner's.
TEST_F(Ads, FiveRetriesFifteenSecondsApartThenGiveUp) {
    world_.Start("", R"({"latency": 0, "fill": false})");
    Admobs* client = Admobs::Instance();
    client->RequestBannerAd();
    world_.Frame();
    world_.Frame();
    EXPECT_EQ(loads(), 1);
    // The first failure has already counted one retry, due 15 s later.
    EXPECT_EQ(client->numReqBanner, 1);
    world_.RunFor(14.9);
    EXPECT_EQ(loads(), 1);
    world_.RunFor(0.2);
    EXPECT_EQ(loads(), 2);
    // Retries fall at about 15, 30, 45, 60 and 75 s; this run ends just past 90 s, where a sixth
    // would come.
    world_.RunFor(15.0 * 5);
    EXPECT_EQ(loads(), 6) << "five retries after the first failure";
    EXPECT_EQ(client->numReqBanner, 5);
    world_.RunFor(60.0);
    EXPECT_EQ(loads(), 6);
}

TEST_F(Ads, ASuccessResetsTheRetryCount) {
    world_.Start("", R"({"latency": 0, "fill": [false, false, true, false]})");
    Admobs* client = Admobs::Instance();
    client->RequestBannerAd();
    // Loads at about 0, 15 and 30 s: the third fills, which sets the count back to 0.
    world_.RunFor(31.0);
    EXPECT_EQ(loads(), 3);
    EXPECT_EQ(client->numReqBanner, 0);
    EXPECT_NE(GameObject::Find("AdBanner"), nullptr);
    client->RequestBannerAd();
    world_.RunFor(15.0 * 6);
    // Three loads so far, the new request, then five retries make 9; the last fill answer must
    // also serve the loads after it.
    EXPECT_EQ(loads(), 3 + 1 + 5);
    EXPECT_EQ(client->numReqBanner, 5);
}

TEST_F(Ads, BannerHiddenAroundARewardedVideo) {
    Start(R"({"latency": 0, "reward_after": 1})");
    AdsManager* ads = AdsManager::Instance();
    ads->ShowBanner();
    world_.RunFor(0.1);
    ASSERT_NE(GameObject::Find("AdBanner"), nullptr);
    int rewards = 0;
    // The unwatched pass comes first because rewards adds up over both: 0 after closing at 0.5 s,
    // 1 after closing at 1.0 s.
    for (const bool watch : {false, true}) {
        ads->ShowRewardAd([&] { ++rewards; });
        world_.Frame();
        EXPECT_EQ(GameObject::Find("AdBanner"), nullptr);
        world_.RunFor(watch ? 1.0 : 0.5);
        GameObject::Find("AdClose")->GetComponent<platform::Button>()->onClick();
        world_.RunFor(0.1);
        EXPECT_NE(GameObject::Find("AdBanner"), nullptr);
        EXPECT_EQ(rewards, watch ? 1 : 0);
    }
}

TEST_F(Ads, RewardedResults) {
    Start(R"({"latency": 0, "fill": [true, true, false]})");
    world_.RunFor(0.1);
    Admobs* client = Admobs::Instance();
    std::vector<ShowResult> results;
    auto record = [&](ShowResult r) { results.push_back(r); };

    // The reward event may come in the same frame as the close, even after it.
    ASSERT_TRUE(client->IsRewardedAdLoaded());
    client->ShowRewardedAd(record);
    auto shown = client->rewardedAd;
    // Fired by hand within one frame, the close first, so a result decided at the close alone
    // would miss the reward.
    shown->OnAdClosed();
    shown->OnUserEarnedReward();
    world_.Frame();
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_NE(client->rewardedAd, shown) << "reloaded as soon as it closed";

    // The reload found no fill: nothing to show, and the callback is never called.
    world_.RunFor(0.1);
    EXPECT_FALSE(AdsManager::Instance()->CheckVideoRewardReady());
    AdsManager::Instance()->ShowRewardGoogleAdFirst(record);
    world_.RunFor(1.0);
    EXPECT_EQ(results.size(), 1u);
}

// The first app-open advert of the run shows only on a second or later run, when the
// remote configuration enables it and while the loading scene is active.
TEST(AppOpen, ShownOnlyOnALaterRunWhileLoading) {
    struct Case {
        int numberPlay;
        bool showOpenAds;
        const char* scene;
        bool shown;
    };
    // The first case meets all three conditions, the next three each break one, and the last shows
    // that run 5 counts as run 2 does.
    const Case cases[] = {
        {2, true, "LoadingScene", true},   {1, true, "LoadingScene", false},
        {2, false, "LoadingScene", false}, {2, true, "Kestrel", false},
        {5, true, "LoadingScene", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numberPlay) + " " + c.scene);
        testing::ServicesWorld world;
        world.Start("", R"({"latency": 0.5})");
        DataManager::NumberPlay(c.numberPlay);
        DataManager::ShowOpenAds(c.showOpenAds);
        world.LoadScene(c.scene);
        AdsManager::Instance()->LoadAd();
        world.RunFor(0.6);
        EXPECT_EQ(GameObject::Find("AdOverlay") != nullptr, c.shown);
        EXPECT_EQ(Admobs::Instance()->isShowingAppOpenAd, c.shown);
        // Expected in every case: the first advert uses up the chance even when it was not shown.
        EXPECT_TRUE(Admobs::Instance()->isFirstTimeOpen);
        if (!c.shown) {
            // A later app-open advert of the run is stored, never shown.
            world.LoadScene("LoadingScene");
            // In the Kestrel case all three conditions hold by now, so only the first-advert rule
            // keeps the overlay away.
            Admobs::Instance()->RequestAndLoadAppOpenAd();
            world.RunFor(0.6);
            EXPECT_EQ(GameObject::Find("AdOverlay"), nullptr);
            EXPECT_TRUE(Admobs::Instance()->appOpenAd);
        } else {
            Admobs::Instance()->ShowAppOpenAd();  // while one is on screen: nothing
            world.RunFor(5.1);
            EXPECT_FALSE(Admobs::Instance()->isShowingAppOpenAd);
            EXPECT_TRUE(world.Logged("AppOpenAd dismissed."));
        }
    }
}

}  // namespace
}  // namespace plinkora
