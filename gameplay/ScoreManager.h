#pragma once

#include <string>

#include "engine/GameBoard.h"
#include "platform/Cloneable.h"
#include "platform/Handle.h"
#include "platform/Text.h"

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
    std::string BESTSCORE = "BestScore";
    std::string NOWSCORE = "SCORE";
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

private:
    void ShowScores();
};

}  // namespace plinkora
