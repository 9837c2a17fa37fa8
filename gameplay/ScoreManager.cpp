#include "gameplay/ScoreManager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/Prefs.h"

namespace plinkora {

namespace {

constexpr const char* kFirstTimeScore = "TheFirstTimeScore";
// The first run writes the cell keys of a full 10×10 board whatever the board size, so a
// later scene of either size finds every cell free.
constexpr int kSavedSide = 10;

}  // namespace

void ScoreManager::Start() {
    TheFirstTimeScore();
    InitScore();
    if (!ScoreManagerIns) ScoreManagerIns = this;
}

void ScoreManager::TheFirstTimeScore() {
    using platform::Prefs;
    if (Prefs::GetInt(kFirstTimeScore) != 0) return;
    Prefs::SetInt(kFirstTimeScore, 1);
    Prefs::SetInt(BESTSCORE, 0);
    Prefs::SetInt(NOWSCORE, 0);
    for (int i = 0; i < 3; ++i) {
        Prefs::SetInt("PieceActive_" + std::to_string(i), 1);
        Prefs::SetInt("PieceSprite_" + std::to_string(i), -1);
    }
    for (int r = 0; r < kSavedSide; ++r) {
        for (int c = 0; c < kSavedSide; ++c) {
            Prefs::SetInt("NumberImageSquare_" + std::to_string(r) + "_" + std::to_string(c), -1);
        }
    }
}

void ScoreManager::InitScore() {
    ShowScores();
}

void ScoreManager::UpdateScore(int Score) {
    // Wide, then clamped: a damaged stored score may be any 32-bit value.
    const long long gain = static_cast<long long>(Score) - GetNowScore();
    ScoreBonus = static_cast<int>(std::clamp<long long>(gain, INT_MIN, INT_MAX));
    platform::Prefs::SetInt(NOWSCORE, Score);
    UPdateBesst();
    ShowScores();
}

void ScoreManager::UPdateBesst() {
    const int now = GetNowScore();
    if (now > GetBestScore()) platform::Prefs::SetInt(BESTSCORE, now);
}

void ScoreManager::SetNowScore(int score) {
    platform::Prefs::SetInt(NOWSCORE, score);
    if (ScoreTx) ScoreTx->text = std::to_string(score);
}

int ScoreManager::GetNowScore() const {
    return platform::Prefs::GetInt(NOWSCORE);
}

int ScoreManager::GetBestScore() const {
    return platform::Prefs::GetInt(BESTSCORE);
}

int ScoreManager::GetScoreBonus() const {
    return ScoreBonus;
}

void ScoreManager::GameOverSetting() {
    if (ScoreGameOver) ScoreGameOver->text = std::to_string(GetNowScore());
}

void ScoreManager::ShowScores() {
    if (BestTx) BestTx->text = std::to_string(GetBestScore());
    if (ScoreTx) ScoreTx->text = std::to_string(GetNowScore());
}

}  // namespace plinkora
