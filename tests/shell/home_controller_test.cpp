/*
 * Runs the home overlay frame by frame and checks its entrance, the play button's pulse, the sound
 * switch and what happens when it is hidden. Build makes the overlay and its buttons and runs the
 * first frame, so the frame counts in the tests start from 1. Results are read from the button's
 * scale, stored preferences and log lines, which stand for banner and analytics calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/SquareController.h"
#include "gameplay/GameController.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/sound/AudioSource.h"
#include "platform/system/Log.h"
#include "platform/widgets/Image.h"
#include "shell/HomeController.h"

namespace plinkora {
namespace {

using platform::Prefs;

// The home overlay with its four buttons; no game or board behind it unless a test adds one.
class HomeControllerTest : public ::testing::Test {
protected:
    // These handles are static and could still point at a game or board from an earlier test.
    void SetUp() override {
        GameController::GameControllerIns.Reset();
        SquareController::SquareControllerIns.Reset();
        // The sink captures this fixture, so TearDown has to remove it before the log is
        // destroyed.
        sink = platform::Log::AddSink(
            [this](platform::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override { platform::Log::RemoveSink(sink); }

    HomeController& Build() {
        overlay = platform::GameObject::Create("HomePanel");
        source = overlay->AddComponent<platform::AudioSource>();
        home = overlay->AddComponent<HomeController>();
        // The buttons are assigned before the first frame, in which the entrance starts and sets
        // their scale to zero.
        for (auto* button : {&home->btPlay, &home->btRank, &home->btRate, &home->btSetting}) {
            *button = platform::GameObject::Create("button", overlay);
        }
        runtime.Frame();
        return *home;
    }

    // Counts whole lines that match exactly, not lines that contain the text.
    int Count(std::string_view line) const {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.Frame();
    }
    float PlayScale() const { return home->btPlay->localScale.x; }

    platform::Runtime runtime;
    platform::PrefsScope prefs;
    platform::GameObject* overlay = nullptr;
    platform::AudioSource* source = nullptr;
    HomeController* home = nullptr;
    std::vector<std::string> log;
    int sink = 0;
};

TEST_F(HomeControllerTest, TheButtonsGrowInThenThePlayButtonPulses) {
    Build();
    EXPECT_EQ(Count("Show Banner"), 1);
    EXPECT_EQ(Count("Log Open Home Scene"), 1);
    EXPECT_EQ(PlayScale(), 0.0f);
    EXPECT_EQ(home->btSetting->localScale.x, 0.0f);

    // The overlay started in frame 1; frame numbers below count from there at 60 per second.
    struct Step {
        int frame;
        float scale;
        bool looping;
    };
    // The times add up at 60 frames per second. The 9 s rest is counted from frame 57, where the
    // settling begins: 57 + 540 = 597. Four legs of 18 frames end at 669, a rest of 300 frames
    // ends at 969, and the next swell peaks at 987.
    const std::vector<Step> steps{
        {48, 0.0f, false},  // still waiting its 0.8 s
        {57, 1.2f, false},  // grown in 0.15 s
        {60, 1.0f, true},   // settled in 0.05 s
        {597, 1.0f, true},  // 9 s of rest
        {615, 1.1f, true},  // first swell, 0.3 s
        {633, 1.0f, true},  //
        {651, 1.1f, true},  // second swell
        {669, 1.0f, true},  //
        {969, 1.0f, true},  // 5 s of rest
        {987, 1.1f, true},  // and the next pulse
    };
    int frame = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.frame);
        // Runs just the difference to the next checkpoint, 47 frames for the first, because Build
        // has already run frame 1.
        Frames(step.frame - frame);
        frame = step.frame;
        EXPECT_NEAR(PlayScale(), step.scale, 1e-3f);
        EXPECT_EQ(home->loopBtPlay, step.looping);
    }
    EXPECT_NEAR(home->btRank->localScale.x, 1.0f, 1e-3f);
}

TEST_F(HomeControllerTest, PressingPlayStopsThePulse) {
    Build();
    // Lands on frame 610, partway through the first swell (597 to 615), so the press interrupts a
    // running animation.
    Frames(609);
    ASSERT_GT(PlayScale(), 1.0f);
    home->ClickPlayBt();
    EXPECT_FALSE(home->loopBtPlay);
    Frames(1);
    EXPECT_NEAR(PlayScale(), 0.8f, 1e-3f);
    // 15 seconds, longer than either rest, so a pulse that was still alive would have moved the
    // scale.
    Frames(900);
    EXPECT_NEAR(PlayScale(), 0.8f, 1e-3f);
}

TEST_F(HomeControllerTest, ReleasingPlayHidesTheOverlayAndStartsTheGame) {
    Build();
    home->ClickPlayBt();
    home->OnUpButtonPlay();
    // Hiding waits for the next frame; right after the release the overlay is still active.
    EXPECT_TRUE(overlay->activeSelf());
    Frames(1);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FLOAT_EQ(PlayScale(), 1.0f);
    // With no game behind it nothing else happens.
    EXPECT_EQ(Count("Log event scene main"), 0);
}

TEST_F(HomeControllerTest, TheSoundButtonTogglesTheStoredSwitchAndTheMute) {
    Prefs::SetInt("Sound", 1);
    Build();
    // A stored 1 means muted, so the switch reads the opposite way from its name.
    EXPECT_TRUE(source->mute);
    home->ONbuttonSetSound();
    EXPECT_EQ(Prefs::GetInt("Sound"), 0);
    EXPECT_FALSE(source->mute);
    home->ONbuttonSetSound();
    EXPECT_EQ(Prefs::GetInt("Sound"), 1);
    EXPECT_TRUE(source->mute);
}

TEST_F(HomeControllerTest, PlayHomeRunsTheEntranceAgainWithoutHidingTheButtons) {
    Build();
    // Past frame 60, so the entrance is over and the buttons stand at full size before it is run
    // again.
    Frames(70);
    home->PlayHome();
    EXPECT_EQ(Count("Log Open Home Scene"), 2);
    EXPECT_FLOAT_EQ(PlayScale(), 1.0f);
    // The same distance as from frame 1 to frame 57 in the first entrance, so the button is again
    // at its largest.
    Frames(56);
    EXPECT_NEAR(PlayScale(), 1.2f, 1e-3f);
}

TEST_F(HomeControllerTest, HidingTheOverlayShowsTheInGamePromotionWhenEnabled) {
    for (int enabled : {0, 1}) {
        SCOPED_TRACE(enabled);
        Prefs::SetInt("SHOW_CROSS_INGAME", enabled);
        Build();
        platform::GameObject* promotion = platform::GameObject::Create("AppPromoteIngame");
        promotion->SetActive(false);
        // Set before the overlay is hidden, since hiding is what shows the promotion.
        home->AppPromoteIngame = promotion;
        overlay->SetActive(false);
        EXPECT_EQ(promotion->activeSelf(), enabled == 1);
    }
}

}  // namespace
}  // namespace plinkora
