#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "tests/gameplay/GameScene.h"

namespace plinkora::testing {
namespace {

using platform::Prefs;

// The game-over panel alone: its buttons and two texts, on a fresh runtime and store.
class PanelGameOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameController::GameControllerIns.Reset();
        panelObject = platform::GameObject::Create("GameOverPanel");
        // The panel stays off while its parts are wired, so the first opening is the one a test
        // makes after storing its score.
        panelObject->SetActive(false);
        panel = panelObject->AddComponent<PanelGameOver>();
        panel->buttons = platform::GameObject::Create("buttons", panelObject);
        panel->textHScore =
            platform::GameObject::Create("textHScore", panelObject)->AddComponent<platform::Text>();
        panel->textScore =
            platform::GameObject::Create("textScore", panelObject)->AddComponent<platform::Text>();
        sink = platform::Log::AddSink(
            [this](platform::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    // The sink captures the fixture by pointer, so it has to go before the fixture does.
    void TearDown() override { platform::Log::RemoveSink(sink); }

    // Frames from opening the panel until its buttons show.
    int FramesUntilButtons(int limit = 400) {
        int frames = 0;
        // The limit turns a panel that never shows its buttons into a wrong count instead of an
        // endless loop. Buttons that already show give 0.
        while (!panel->buttons->activeSelf() && frames < limit) {
            runtime.Frame();
            ++frames;
        }
        return frames;
    }

    platform::Runtime runtime;
    platform::PrefsScope prefs;
    platform::GameObject* panelObject = nullptr;
    PanelGameOver* panel = nullptr;
    std::vector<std::string> log;
    int sink = 0;
};

TEST_F(PanelGameOverTest, CountsTheScoreUpInRealTime) {
    struct Case {
        int score;
        int speed;
        int frames;  // at 60 frames per second, the count-up's own frames plus the closing one
        float timeScale;
    };
    const std::vector<Case> cases{
        {0, 100, 1, 1.0f},
        {150, 100, 91, 1.0f},
        {201, 100, 122, 1.0f},
        {5000, 2500, 121, 1.0f},
        // Large scores in digits, never an exponent.
        {100000, 50000, 121, 1.0f},
        {1234567, 617283, 121, 1.0f},
        // Game time slowed down does not slow the count-up.
        {150, 100, 91, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        platform::Time::SetTimeScale(c.timeScale);
        Prefs::SetInt("SCORE", c.score);
        Prefs::SetInt("BestScore", 7000);
        panelObject->SetActive(true);
        EXPECT_FALSE(panel->buttons->activeSelf());
        EXPECT_EQ(panel->speedScore, c.speed);
        EXPECT_EQ(panel->textHScore->text, "Best 7000");

        const int frames = FramesUntilButtons();
        EXPECT_NEAR(frames, c.frames, 1);
        EXPECT_EQ(panel->textScore->text, std::to_string(c.score));
        panelObject->SetActive(false);
    }
    platform::Time::SetTimeScale(1.0f);
}

TEST_F(PanelGameOverTest, ShowsTheCountedScoreOnTheWay) {
    Prefs::SetInt("SCORE", 300);
    panelObject->SetActive(true);
    ASSERT_EQ(panel->speedScore, 150);
    for (int i = 0; i < 60; ++i)
        runtime.Frame();
    // One second at 150 points per second.
    EXPECT_NEAR(panel->currentScore, 150.0f, 0.01f);
    EXPECT_TRUE(panel->textScore->text == "150" || panel->textScore->text == "149");
    EXPECT_FALSE(panel->buttons->activeSelf());
}

TEST_F(PanelGameOverTest, EachOpeningStartsAgainFromZero) {
    Prefs::SetInt("SCORE", 40);
    panelObject->SetActive(true);
    FramesUntilButtons();
    ASSERT_TRUE(panel->isShowAds);

    panelObject->SetActive(false);
    Prefs::SetInt("SCORE", 80);
    panelObject->SetActive(true);
    EXPECT_FALSE(panel->isShowAds);
    EXPECT_FALSE(panel->buttons->activeSelf());
    EXPECT_EQ(panel->currentScore, 0.0f);
    // At 100 points per second, 80 points take 0.8 s, which is 48 frames, plus the closing one.
    EXPECT_NEAR(FramesUntilButtons(), 49, 1);
}

// The interstitial is asked for DelayAd real seconds after the buttons appear, once per
// opening; asking clears the facade's pending close callback, which shows when it happened.
TEST_F(PanelGameOverTest, TheAdvertSlotComesDelayAdRealSecondsAfterTheButtons) {
    Prefs::SetFloat("DELAY_AD", 1.0f);
    Prefs::SetInt("SCORE", 0);
    platform::Time::SetTimeScale(0.5f);
    AdsManager* ads = AdsManager::Instance();
    int asked = 0;
    // A set callback works as a tripwire: finding it empty means an advert was asked for, and
    // setting it again catches a second request.
    auto arm = [&] { ads->callbackShowInterstitial = [] {}; };
    auto askedNow = [&] {
        if (ads->callbackShowInterstitial) return false;
        ++asked;
        arm();
        return true;
    };
    arm();
    panelObject->SetActive(true);
    FramesUntilButtons();
    // Game time runs at half speed here, so a delay in game time would take 120 frames. In real
    // time the second is up on the 60th frame, and the first 59 must stay quiet.
    for (int i = 0; i < 59; ++i) {
        runtime.Frame();
        EXPECT_FALSE(askedNow()) << i;
    }
    runtime.Frame();
    EXPECT_TRUE(askedNow());
    // The buttons appear once per opening.
    for (int i = 0; i < 120; ++i) {
        runtime.Frame();
        askedNow();
    }
    EXPECT_EQ(asked, 1);
    platform::Time::SetTimeScale(1.0f);
}

TEST_F(PanelGameOverTest, SmallOperationsOnlyLog) {
    panel->ActiveGame();
    panel->Cancel();
    panel->OnClickAds();
    // The whole log is compared, so the three calls may add only these two lines, in this order.
    EXPECT_EQ(log,
              (std::vector<std::string>{"<color=green>Gameplay State</color> OnActive", "cancel"}));
}

}  // namespace
}  // namespace plinkora::testing
