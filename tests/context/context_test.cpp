/*
 * Runs the game's start-up and its remote settings against simulated services and checks what is
 * stored, scheduled, shown and called back. ServicesWorld takes a remote document and a
 * description of how the ad network behaves; its Start comes before Context::Init or FetchData,
 * and a test then moves time on with Frame or RunFor until the answers arrive. Results are read
 * from the prefs, the log, the pending reminders and the popup's objects. The settings tests need
 * no world: they feed JSON text to ConvertJsonToData within a PrefsScope and look at what
 * DataManager returns.
 */
#include "context/Context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "context/PromotionSource.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Bound.h"
#include "platform/widgets/Text.h"
#include "services/ConfirmPopup.h"
#include "services/DataManager.h"
#include "services/GameEnums.h"
#include "services/MessageManager.h"
#include "services/NotificationController.h"
#include "services/RemoteConfigController.h"
#include "tests/support/ServicesWorld.h"

namespace plinkora {
namespace {

using platform::GameObject;
using platform::Prefs;
using Lines = std::vector<std::string>;

// Gives the size of the log, not -1, for a missing line. Checking A < B and then B < log.size()
// therefore proves that both lines were logged, and in that order.
std::ptrdiff_t Position(const Lines& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) - log.begin();
}

// What the context hands the promotion list, bound while it lives.
struct RecordedPromotion final : PromotionSource {
    void LoadFromCache() override { ++loads; }
    void Convert(const std::string& data) override { converted.push_back(data); }

    int loads = 0;
    Lines converted;
    // Declared last, so it is made after the records it leads to and is removed before they go.
    platform::Binding<PromotionSource> binding{this};
};

TEST(Context, StartUpOrder) {
    testing::ServicesWorld world;
    world.Start(R"({"ShowOpenAds": 0})", R"({"latency": 0.5})");
    world.LoadScene("LoadingScene");
    Context::Init();
    EXPECT_TRUE(Context::isInit);
    EXPECT_EQ(world.runtime.targetFrameRate(), 300);
    const Lines& log = world.log;
    EXPECT_LT(Position(log, "Fetch Data"), Position(log, "Load Ad"));
    EXPECT_LT(Position(log, "Load Ad"), static_cast<std::ptrdiff_t>(log.size()));
    // A fresh install has asked for no reminders.
    EXPECT_TRUE(world.reminders.Pending().empty());
    EXPECT_TRUE(world.network->pausesOnBackground());
    EXPECT_EQ(world.network->requestConfiguration().childDirectedTreatment, "unspecified");
    EXPECT_EQ(world.network->requestConfiguration().testDeviceIds, (Lines{"SIMULATOR", ""}));
    // The ad client's first loads start once the network says it is ready.
    world.Frame();
    world.Frame();
    EXPECT_TRUE(world.Logged("Completed Fetch Data"));
    world.RunFor(0.6);
    EXPECT_TRUE(AdsManager::Instance()->CheckVideoRewardReady());
    EXPECT_TRUE(world.Logged("AppOpenAd loaded. Please background the app and return."));
}

// The persisted ShowOpenAds after a start, by remote document; "earlier" runs a first start
// with {"ShowOpenAds": 0} whose activation the second start falls back on.
TEST(Context, RemoteShowOpenAds) {
    struct Case {
        const char* name;
        const char* document;  // "" = none configured: the fetch fails
        bool earlierRun;
        int stored;
    };
    // The stored value falls to 1 for a missing member, a failed fetch and a document that is no
    // object. A failed fetch after an earlier success keeps the earlier 0 instead.
    const Case cases[] = {
        {"zero", R"({"ShowOpenAds": 0})", false, 0},
        {"one", R"({"ShowOpenAds": 1})", false, 1},
        {"text zero", R"({"ShowOpenAds": "0"})", false, 0},
        {"missing", R"({"Other": 0})", false, 1},
        {"fetch failed", "", false, 1},
        {"not an object", "[0]", false, 1},
        {"failed, activated earlier", "", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ServicesWorld world;
        if (c.earlierRun) {
            world.Start(R"({"ShowOpenAds": 0})", R"({"latency": 0})");
            RemoteConfigController::FetchData();
            world.RunFor(0.1);
            // Deleted so that the 0 expected at the end can only come from the document activated
            // earlier, not from the value the first run stored.
            Prefs::DeleteKey(GameEnums::SHOW_OPEN_AD);
        }
        world.Start(c.document, R"({"latency": 0})");
        RemoteConfigController::FetchData();
        world.RunFor(0.1);
        EXPECT_TRUE(world.Logged("Completed Fetch Data"));
        EXPECT_EQ(Prefs::GetInt(GameEnums::SHOW_OPEN_AD, -1), c.stored);
        // The stored number works the other way round: 0 means that open ads are shown, 1 that
        // they are not.
        EXPECT_EQ(DataManager::ShowOpenAds(), c.stored == 0);
    }
}

class RewardedVideo : public ::testing::Test {
protected:
    void Ready(const std::string& behaviour) {
        world_.Start("", behaviour);
        Context::Init();
        world_.RunFor(0.2);
    }
    void Show() {
        Context::ShowVideoAds(
            "itemBoom", [this] { calls_.push_back("success"); },
            [this] { calls_.push_back("failed"); });
    }
    // A missing object gives a text that no expected popup uses, so the check fails with a
    // readable message instead of following a null pointer.
    static std::string TextOf(const char* name) {
        GameObject* object = GameObject::Find(name);
        return object ? object->GetComponent<platform::Text>()->text : "(not shown)";
    }
    void ExpectPopup(const std::string& title, const std::string& message, const std::string& yes) {
        EXPECT_EQ(TextOf("textTitle"), title);
        EXPECT_EQ(TextOf("textMessage"), message);
        EXPECT_EQ(TextOf("textYes"), yes);
        EXPECT_EQ(GameObject::Find("buttonNo"), nullptr);
        EXPECT_EQ(GameObject::Find("buttonClose"), nullptr);
    }
    void CloseAdvert() {
        GameObject::Find("AdClose")->GetComponent<platform::Button>()->onClick();
        world_.Frame();
        world_.Frame();
    }

    testing::ServicesWorld world_;
    Lines calls_;
};

TEST_F(RewardedVideo, Finished) {
    Ready(R"({"latency": 0, "reward_after": 2})");
    Show();
    world_.Frame();
    EXPECT_NE(GameObject::Find("AdOverlay"), nullptr);
    EXPECT_TRUE(AdsManager::Instance()->PauseByAds);
    world_.RunFor(2.0);
    CloseAdvert();
    EXPECT_EQ(calls_, Lines{"success"});
    EXPECT_EQ(GameObject::Find("ConfirmPopup"), nullptr);
    EXPECT_FALSE(AdsManager::Instance()->PauseByAds);
}

TEST_F(RewardedVideo, Skipped) {
    Ready(R"({"latency": 0, "reward_after": 2})");
    Show();
    // One second stops short of the reward_after of 2, so closing the advert reports "failed" and
    // brings up the notice. The Finished test waits out the 2 seconds and gets "success" with no
    // popup.
    world_.RunFor(1.0);
    CloseAdvert();
    EXPECT_EQ(calls_, Lines{"failed"});
    ExpectPopup("Notice", "you have to watch until ending video", "OK");
}

TEST_F(RewardedVideo, FailedToShow) {
    Ready(R"({"latency": 0, "fail_to_show": true})");
    Show();
    world_.Frame();
    world_.Frame();
    EXPECT_EQ(GameObject::Find("AdOverlay"), nullptr);
    EXPECT_EQ(calls_, Lines{"failed"});
    ExpectPopup("Error", "Watching ad failed. Try again!", "OK");
}

TEST_F(RewardedVideo, NotReady) {
    Ready(R"({"fill": false})");
    Show();
    // Neither callback runs when no ad was loaded; the player gets only the popup. An ad that was
    // loaded but fails to show does call "failed".
    EXPECT_TRUE(calls_.empty());
    ExpectPopup("Notice", "Video not available now. Wait a second and Try again!", "Yes");
}

TEST(Context, RemindersAtEveryStartReplaceTheOnesBefore) {
    testing::ServicesWorld world;
    world.Start("", R"({"fill": false})");
    Prefs::SetInt(NotificationController::kRemindersKey, 0);
    Context::Init();
    // Marks the context as not started, so the next Init counts as a second start. Finding three
    // reminders after it, rather than six, shows that the old ones were replaced.
    Context::isInit = false;
    Context::Init();
    const auto pending = world.reminders.Pending();
    ASSERT_EQ(pending.size(), 3u);
    const auto& texts = MessageManager::message();
    for (const auto& reminder : pending) {
        EXPECT_EQ(reminder.title, "Plinkora");
        EXPECT_NE(std::find(texts.begin(), texts.end(), reminder.message), texts.end());
    }
    const std::int64_t now = world.reminders.Now();
    // The reminders are due 1, 3 and 3.5 days from now, in list order. The tolerance of 2 s allows
    // for the clock moving between Init and this reading.
    EXPECT_NEAR(static_cast<double>(pending[0].due - now), 24 * 3600, 2);
    EXPECT_NEAR(static_cast<double>(pending[1].due - now), 72 * 3600, 2);
    EXPECT_NEAR(static_cast<double>(pending[2].due - now), 84 * 3600, 2);

    // Of these values only 0 turns reminders on. Each round first starts with 0, so that there is
    // something to cancel, then with the other value. isInit stays true here, so Init has to deal
    // with reminders even when it has run before.
    for (const int off : {1, 2, -1}) {
        Prefs::SetInt(NotificationController::kRemindersKey, 0);
        Context::Init();
        Prefs::SetInt(NotificationController::kRemindersKey, off);
        Context::Init();
        EXPECT_TRUE(world.reminders.Pending().empty()) << off;
    }
    Prefs::SetInt(NotificationController::kRemindersKey, 0);
    Context::Init();
    // A missing key does not count as 0: the reminders set by the start just above must be
    // cancelled.
    Prefs::DeleteKey(NotificationController::kRemindersKey);
    Context::Init();
    EXPECT_TRUE(world.reminders.Pending().empty());
}

TEST(Context, SettingsDocument) {
    platform::PrefsScope prefs;
    RecordedPromotion promotion;
    const Lines& handedOn = promotion.converted;

    EXPECT_TRUE(Context::ConvertJsonToData(R"({"AppPromotion": [], "ShowAd": 1})"));
    EXPECT_EQ(DataManager::AppPromotionData(), "[]");
    EXPECT_EQ(DataManager::ShowAd(), 1);
    EXPECT_EQ(handedOn, Lines{"[]"});

    // False does not mean that nothing was stored: the numbers here are all applied, quoted or
    // not. An AppPromotion that is no list is saved as "null" and not handed to the promotion
    // source, so handedOn keeps its single entry.
    EXPECT_FALSE(Context::ConvertJsonToData(
        R"({"ShowCross": "1", "DelayAd": 1.5, "DelayFullBanner": "0", "DelayFullBannerStart": 4,
            "ShowFull": 2, "ShowCrossIngame": 1, "EnableOrviaAds": 3, "PercentShowStart": 0.25,
            "PercentShowCross": "0.75", "AppPromotion": {"not": "a list"}})"));
    EXPECT_EQ(DataManager::ShowCross(), 1);
    EXPECT_EQ(DataManager::DelayAd(), 1.5f);
    EXPECT_EQ(DataManager::DelayFullBanner(), 0.0f);
    EXPECT_EQ(DataManager::DelayFullBannerStart(), 4.0f);
    EXPECT_EQ(DataManager::ShowAdAtStart(), 2);
    EXPECT_EQ(DataManager::ShowCrossIngame(), 1);
    EXPECT_EQ(DataManager::ShowOrviaAds(), 3);
    EXPECT_EQ(DataManager::PercentShowStart(), 0.25f);
    EXPECT_EQ(DataManager::PercentShowCross(), 0.75f);
    EXPECT_EQ(DataManager::AppPromotionData(), "null");
    EXPECT_EQ(DataManager::ShowAd(), 1) << "ShowAd missing: left as it was";
    EXPECT_EQ(handedOn.size(), 1u);

    // Stops at the first member it cannot read; what came before stays.
    EXPECT_FALSE(Context::ConvertJsonToData(
        R"({"ShowCross": 7, "DelayAd": "soon", "DelayFullBanner": 9, "AppPromotion": []})"));
    // ShowCross was read before the bad DelayAd and takes the 7. DelayAd keeps 1.5, and
    // DelayFullBanner keeps 0 instead of taking the 9 behind it.
    EXPECT_EQ(DataManager::ShowCross(), 7);
    EXPECT_EQ(DataManager::DelayAd(), 1.5f);
    EXPECT_EQ(DataManager::DelayFullBanner(), 0.0f);
    EXPECT_EQ(DataManager::AppPromotionData(), "null");

    for (const char* bad : {"[1]", "{\"ShowCross\": ", "", "\"text\""}) {
        EXPECT_FALSE(Context::ConvertJsonToData(bad));
    }
    // 1e99 is a valid JSON number but does not fit an int, so it is refused and the 7 stays.
    EXPECT_FALSE(Context::ConvertJsonToData(R"({"ShowCross": 1e99, "AppPromotion": []})"));
    EXPECT_EQ(DataManager::ShowCross(), 7);
}

// The promotion array is written back out as text; however deep a document nests, that
// never recurses past the bound, and nothing of a refused document is applied.
TEST(Context, SettingsDocumentNestingIsBoundedBeforeItIsWrittenBack) {
    platform::PrefsScope prefs;
    // Builds that many opening brackets followed by as many closing ones: nested(2) is "[[]]".
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_FALSE(Context::ConvertJsonToData(R"({"ShowCross": 5, "AppPromotion": )" +
                                            nested(100'000) + R"(, "ShowAd": 1})"));
    // ShowCross stands before the deep array in the text and still keeps its 0, so the depth has
    // to be checked before the first member is applied.
    EXPECT_EQ(DataManager::ShowCross(), 0);
    EXPECT_EQ(DataManager::AppPromotionData(), "");
    EXPECT_EQ(DataManager::ShowAd(), 0);

    // A deep member that is not the promotion array is no number: it stops the document
    // where it stands, as any other such member does.
    EXPECT_FALSE(
        Context::ConvertJsonToData(R"({"ShowCross": )" + nested(60) + R"(, "AppPromotion": []})"));
    EXPECT_EQ(DataManager::AppPromotionData(), "");

    // Within the bound the array is kept as it came.
    const std::string array = "[" + nested(62) + "]";
    // The array is 1 + 62 = 63 levels deep, or 64 with the object around it. Its stored text must
    // match character for character.
    EXPECT_TRUE(Context::ConvertJsonToData(R"({"AppPromotion": )" + array + R"(, "ShowAd": 2})"));
    EXPECT_EQ(DataManager::AppPromotionData(), array);
    EXPECT_EQ(DataManager::ShowAd(), 2);
}

TEST(Context, CacheLoader) {
    platform::PrefsScope prefs;
    RecordedPromotion promotion;
    // Loading from the cache asks the promotion source to load once and hands it no data through
    // Convert, unlike a settings document with a list.
    Context::LoadConfigFromCache();
    EXPECT_EQ(Context::numberReviveMax, 3);
    EXPECT_EQ(promotion.loads, 1);
    EXPECT_TRUE(promotion.converted.empty());
}

}  // namespace
}  // namespace plinkora
