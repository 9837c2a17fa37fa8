// The game-over panel as the scene lays it out: the score counted once, the best it had to
// beat, and its buttons centred with the continue or without it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/gameplay/GameScene.h"

namespace plinkora::testing {
namespace {

using platform::Prefs;

// A board with one free cell per row and column on the diagonal: the one cell fits, then
// nothing does.
void OneDropFromTheEnd(GameScene& scene, int score, int best) {
    std::vector<std::string> rows(10, std::string(10, '5'));
    for (int i = 0; i < 10; ++i)
        rows[i][i] = '.';
    scene.SaveGame(rows, {{{'.', true, 0}, {'O', true, 1}, {'O', true, 2}}}, score, best);
    scene.Build();
    scene.controller->StartPlayGame();
    scene.Frames(30);
}

void OpenThePanel(GameScene& scene) {
    scene.Drop(0, 0, 0);
    for (int i = 0; i < 200 && !scene.gameOverPanel->gameObject().activeSelf(); ++i)
        scene.Frames(1);
    ASSERT_TRUE(scene.gameOverPanel->gameObject().activeSelf());
}

platform::Vec3 At(const char* name) {
    platform::GameObject* object = platform::GameObject::Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object ? object->position() : platform::Vec3{};
}

TEST(GameOverTexts, TheScoreCountsUpOnceUnderTheBestItHadToBeat) {
    GameScene scene(10);
    OneDropFromTheEnd(scene, 90, 100);
    PanelGameOver& panel = *scene.gameOverPanel;
    ScoreManager& score = *scene.score;
    OpenThePanel(scene);
    // 90 + 1 + two lines of 10: the game beat the 100 that stood when it began.
    ASSERT_EQ(score.GetNowScore(), 121);
    ASSERT_EQ(score.GetBestScore(), 121);
    EXPECT_EQ(panel.bestToBeat, 100);
    EXPECT_EQ(panel.textScore->text, "0");
    EXPECT_EQ(panel.textHScore->text, "Best 100");
    // The game's own score and best are out of sight meanwhile.
    EXPECT_FALSE(score.ScoreTx->gameObject().activeInHierarchy());
    EXPECT_FALSE(score.BestTx->gameObject().activeInHierarchy());

    int frames = 0;
    while (panel.textHScore->text != "New best!" && frames < 200) {
        scene.Frames(1);
        ++frames;
        if (panel.textHScore->text != "New best!") {
            EXPECT_LE(std::stoi(panel.textScore->text), 100) << "frame " << frames;
        }
    }
    // At 100 points a second the count passes 100 a second in.
    EXPECT_NEAR(frames, 61, 2);
    EXPECT_GT(std::stoi(panel.textScore->text), 100);
    EXPECT_TRUE(panel.textHScore->bold);
    scene.Frames(30);
    EXPECT_EQ(panel.textScore->text, "121");
    EXPECT_EQ(panel.textHScore->text, "New best!");

    panel.Continue();
    scene.Frames(2);
    EXPECT_TRUE(score.ScoreTx->gameObject().activeInHierarchy());
    EXPECT_EQ(score.ScoreTx->text, "121");
}

TEST(GameOverTexts, AScoreShortOfTheBestShowsTheBestAllAlong) {
    GameScene scene(10);
    OneDropFromTheEnd(scene, 90, 5000);
    OpenThePanel(scene);
    scene.Frames(150);
    EXPECT_EQ(scene.gameOverPanel->textScore->text, "121");
    EXPECT_EQ(scene.gameOverPanel->textHScore->text, "Best 5000");
    EXPECT_FALSE(scene.gameOverPanel->textHScore->bold);
}

// Restored after a restart with the best already its own, the game had to beat the best of
// the finished games of its size.
TEST(GameOverTexts, ARestoredGameHoldingTheBestHadToBeatTheFinishedGames) {
    GameScene scene(10);
    platform::GameRow older;
    older.size = 10;
    older.score = 70;
    Prefs::Backend().AppendGame(older);
    platform::GameRow otherSize;
    otherSize.size = 8;
    otherSize.score = 2000;
    Prefs::Backend().AppendGame(otherSize);
    OneDropFromTheEnd(scene, 90, 90);
    EXPECT_EQ(scene.score->BestToBeat(), 70);
}

TEST(GameOverButtons, WithoutTheContinueTheRestCloseUpAndStayCentred) {
    struct Layout {
        platform::Vec3 replay, home, review;
    };
    auto layout = [](bool continueUsed) {
        GameScene scene(10);
        Prefs::SetInt(GameController::kContinueUsed, continueUsed ? 1 : 0);
        OneDropFromTheEnd(scene, 90, 100);
        if (continueUsed) Prefs::SetInt(GameController::kContinueUsed, 1);
        OpenThePanel(scene);
        scene.Frames(200);
        EXPECT_EQ(platform::GameObject::Find("Continue") != nullptr, !continueUsed);
        return Layout{At("OnClickButtonReplayGameOver"), At("GoHome"), At("OnButtonReview")};
    };
    const Layout with = layout(false);
    const Layout without = layout(true);
    // Home and review side by side about the middle, under replay.
    for (const Layout& l : {with, without}) {
        EXPECT_FLOAT_EQ(l.replay.x, 0.0f);
        EXPECT_FLOAT_EQ(l.home.x, -l.review.x);
        EXPECT_FLOAT_EQ(l.home.y, l.review.y);
        EXPECT_LT(l.home.y, l.replay.y);
    }
    // The continue's row gone, replay and the round buttons close up by it around the same
    // middle.
    EXPECT_NEAR((with.replay.y - with.home.y) - (without.replay.y - without.home.y), 184.0f, 0.01f);
    EXPECT_NEAR(with.replay.y + with.home.y, without.replay.y + without.home.y, 0.01f);
}

}  // namespace
}  // namespace plinkora::testing
