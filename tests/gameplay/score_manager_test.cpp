/*
 * Drives the score component over a preference store bound for the test, checking both the stored
 * values and the label texts. A test fills the store, calls Start() to build the object and run
 * its first frame, then changes the score and reads the keys, getters and labels. The stored score
 * changes at once while the shown one may lag behind, which is why some checks run frames before
 * reading the score label.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "gameplay/ScoreManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/widgets/Text.h"

namespace plinkora {
namespace {

using platform::Prefs;

class ScoreManagerTest : public ::testing::Test {
protected:
    // The holder is static and would carry over into the next test, so it is emptied on both
    // sides. TearDown runs before the runtime member is destroyed, so the holder is cleared before
    // the scene's objects go.
    void SetUp() override { ScoreManager::ScoreManagerIns.Reset(); }
    void TearDown() override { ScoreManager::ScoreManagerIns.Reset(); }

    ScoreManager& Start() {
        auto* object = platform::GameObject::Create("ScoreManager");
        auto* score = object->AddComponent<ScoreManager>();
        score->BestTx =
            platform::GameObject::Create("BestTx", object)->AddComponent<platform::Text>();
        score->ScoreTx =
            platform::GameObject::Create("ScoreTx", object)->AddComponent<platform::Text>();
        score->ScoreGameOver =
            platform::GameObject::Create("ScoreGameOver", object)->AddComponent<platform::Text>();
        // The labels are attached before this first frame, after which the tests expect the stored
        // scores in them.
        runtime.Frame();
        return *score;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.Frame();
    }

    platform::Runtime runtime;
    platform::PrefsScope prefs;
};

TEST_F(ScoreManagerTest, FirstStartWritesTheFirstValuesOfTheSavedGame) {
    ScoreManager& score = Start();

    EXPECT_EQ(Prefs::GetInt("TheFirstTimeScore"), 1);
    // The default of -5 tells a stored 0 from a missing key, which would read as -5.
    EXPECT_EQ(Prefs::GetInt("BestScore", -5), 0);
    EXPECT_EQ(Prefs::GetInt("SCORE", -5), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Prefs::GetInt("PieceActive_" + std::to_string(i)), 1);
        EXPECT_EQ(Prefs::GetInt("PieceSprite_" + std::to_string(i)), -1);
    }
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            EXPECT_EQ(
                Prefs::GetInt("NumberImageSquare_" + std::to_string(r) + "_" + std::to_string(c)),
                -1);
        }
    }
    EXPECT_EQ(score.BestTx->text, "0");
    EXPECT_EQ(score.ScoreTx->text, "0");
    EXPECT_EQ(ScoreManager::ScoreManagerIns.get(), &score);
}

TEST_F(ScoreManagerTest, LaterStartsLeaveTheStoredGameAlone) {
    // With this flag set the start must skip its first-time writes, which would replace the values
    // below with 0, -1 and 1.
    Prefs::SetInt("TheFirstTimeScore", 1);
    Prefs::SetInt("SCORE", 42);
    Prefs::SetInt("BestScore", 99);
    Prefs::SetInt("NumberImageSquare_3_4", 2);
    Prefs::SetInt("PieceActive_1", 0);

    ScoreManager& score = Start();

    EXPECT_EQ(Prefs::GetInt("NumberImageSquare_3_4"), 2);
    EXPECT_EQ(Prefs::GetInt("PieceActive_1"), 0);
    EXPECT_EQ(score.ScoreTx->text, "42");
    EXPECT_EQ(score.BestTx->text, "99");
}

// A damaged store can hold any score: it is read within 0..2,000,000,000 and the gain never
// overflows.
TEST_F(ScoreManagerTest, AStoredBestBelowTheStoredScoreIsRaisedToItAtStart) {
    Prefs::SetInt("TheFirstTimeScore", 1);
    Prefs::SetInt("SCORE", 500);
    Prefs::SetInt("BestScore", 100);

    ScoreManager& score = Start();

    EXPECT_EQ(Prefs::GetInt("BestScore"), 500);
    EXPECT_EQ(score.BestTx->text, "500");
    EXPECT_EQ(score.ScoreTx->text, "500");
}

TEST_F(ScoreManagerTest, UpdateStoresTheScoreTheGainAndTheBest) {
    struct Case {
        const char* name;
        int stored, best, update;
        int bonus, now, bestAfter;
    };
    // Scores are brought into 0..kTop before the gain is taken. INT_MIN reads as 0, so an update
    // to 0 gains 0 - 0 = 0; INT_MAX reads as kTop, so the same update gives -kTop, which still
    // fits an int.
    constexpr int kTop = 2'000'000'000;
    const std::vector<Case> cases{
        {"GainBelowBest", 10, 50, 23, 13, 23, 50},
        {"EqualToBestKeepsIt", 10, 50, 50, 40, 50, 50},
        {"AboveBestReplacesIt", 10, 50, 61, 51, 61, 61},
        {"NewGameGoesToZero", 75, 80, 0, -75, 0, 80},
        {"NewGameAfterTheLowestStoredScore", INT_MIN, 80, 0, 0, 0, 80},
        {"HighestScoreAfterANegativeOne", -1, 0, INT_MAX, kTop, kTop, kTop},
        {"NewGameAfterTheHighestStoredScore", INT_MAX, INT_MAX, 0, -kTop, 0, kTop},
    };
    ScoreManager& score = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These writes go past the running component, so each case relies on UpdateScore reading
        // the store afresh.
        Prefs::SetInt("SCORE", c.stored);
        Prefs::SetInt("BestScore", c.best);
        score.UpdateScore(c.update);
        EXPECT_EQ(score.GetScoreBonus(), c.bonus);
        EXPECT_EQ(score.GetNowScore(), c.now);
        EXPECT_EQ(score.GetBestScore(), c.bestAfter);
        EXPECT_EQ(score.BestTx->text, std::to_string(c.bestAfter));
        Frames(20);
        EXPECT_EQ(score.ScoreTx->text, std::to_string(c.now));
    }
}

// A gain counts the shown score up over 0.3 s (18 frames) from what was shown, never past
// the stored score, which is final at once; a drop to a lower score shows at once.
TEST_F(ScoreManagerTest, AGainCountsTheShownScoreUp) {
    Prefs::SetInt("TheFirstTimeScore", 1);
    Prefs::SetInt("SCORE", 100);
    ScoreManager& score = Start();
    ASSERT_EQ(score.ScoreTx->text, "100");

    score.UpdateScore(160);
    EXPECT_EQ(Prefs::GetInt("SCORE"), 160);
    EXPECT_EQ(score.ScoreTx->text, "100");
    std::vector<int> shown;
    for (int frame = 0; frame < 18; ++frame) {
        Frames(1);
        shown.push_back(std::stoi(score.ScoreTx->text));
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // Index 8 is the ninth of 18 frames, halfway through the count, so the label must lie strictly
    // between 100 and 160.
    EXPECT_GT(shown[8], 100);
    EXPECT_LT(shown[8], 160);
    EXPECT_EQ(shown.back(), 160);

    // A second gain while counting starts from what is shown.
    score.UpdateScore(200);
    Frames(1);
    score.UpdateScore(260);
    // Only one frame of the count from 160 to 200 has run; a new count starting from the stored
    // 200 would fail here.
    EXPECT_LT(std::stoi(score.ScoreTx->text), 200);
    Frames(18);
    EXPECT_EQ(score.ScoreTx->text, "260");

    score.UpdateScore(0);
    EXPECT_EQ(score.ScoreTx->text, "0");
    Frames(20);
    EXPECT_EQ(score.ScoreTx->text, "0");
}

TEST_F(ScoreManagerTest, SetNowScoreTouchesNeitherBestNorGain) {
    ScoreManager& score = Start();
    score.UpdateScore(30);
    // The 500 shows without a frame, although the count up to 30 has only just begun.
    score.SetNowScore(500);
    EXPECT_EQ(score.GetNowScore(), 500);
    EXPECT_EQ(score.ScoreTx->text, "500");
    EXPECT_EQ(score.GetBestScore(), 30);
    EXPECT_EQ(score.GetScoreBonus(), 30);
    score.GameOverSetting();
    EXPECT_EQ(score.ScoreGameOver->text, "500");
}

}  // namespace
}  // namespace plinkora
