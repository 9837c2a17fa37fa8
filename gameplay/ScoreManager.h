#pragma once

#include <string>

#include "engine/GameBoard.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Text.h"
#include "services/SavedGameKeys.h"

namespace plinkora {

// The score keeper: the current and best score live in the preferences store ("SCORE",
// "BestScore"); it shows them, remembers what the last update gained, and writes the first
// values of the saved game on the very first start. It must start before the game
// controller.
class ScoreManager : public platform::Cloneable<ScoreManager> {
public:
    platform::Handle<platform::Text> BestTx;
    platform::Handle<platform::Text> ScoreTx;
    platform::Handle<platform::Text> ScoreGameOver;
    static inline platform::Handle<ScoreManager> ScoreManagerIns;
    std::string BESTSCORE = SavedGameKeys::kBestScore;
    std::string NOWSCORE = SavedGameKeys::kScore;
    // Points gained by the last update: the new score minus the stored one before it.
    int ScoreBonus = 0;
    // Scores run from 0 to this; a stored value outside reads as the nearer end, so that
    // no score arithmetic of the game can overflow.
    static constexpr int kMaxScore = GameTessaroCore::GameBoard::MaxScore;
    static int Bounded(int score);

    void Start() override;

    void TheFirstTimeScore();
    void InitScore();
    void UpdateScore(int Score);
    void UPdateBesst();
    void SetNowScore(int score);
    int GetNowScore() const;
    int GetBestScore() const;
    int GetScoreBonus() const;
    void GameOverSetting();
    // The best score that stood when the game in progress began: its score passing this is a
    // new best. A game restored with the best already its own had to beat the best of the
    // finished games of its size.
    int BestToBeat() const { return bestToBeat_; }

    // How long the shown score takes to count up to a gain.
    static constexpr float kCountUpSeconds = 0.3f;

private:
    void ShowScores();
    // Counts the shown score up from what is shown to the stored score; the stored score is
    // already final, only the text catches up.
    platform::Routine CountUp(int to);

    int shown_ = 0;
    int bestToBeat_ = 0;
    platform::RoutineId countUp_ = 0;
};

}  // namespace plinkora
