#include "gameplay/ScoreManager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "board/SquareController.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsBackend.h"
#include "platform/routines/Time.h"
#include "platform/routines/Wait.h"

namespace plinkora {

namespace {

constexpr const char* kFirstTimeScore = SavedGameKeys::kFirstTimeScore;
// The first run writes the cell keys of a full 10×10 board whatever the board size, so a
// later scene of either size finds every cell free.
constexpr int kSavedSide = 10;

}  // namespace

void ScoreManager::Start() {
    TheFirstTimeScore();
    InitScore();
    const int now = GetNowScore();
    bestToBeat_ = GetBestScore();
    if (now > 0 && now == bestToBeat_) {
        bestToBeat_ = 0;
        for (const platform::GameRow& game : platform::Prefs::Backend().Games()) {
            if (game.size == SquareController::MaxSquare)
                bestToBeat_ = std::max(bestToBeat_, game.score);
        }
    }
    if (!ScoreManagerIns) ScoreManagerIns = this;
}

void ScoreManager::TheFirstTimeScore() {
    using platform::Prefs;
    if (Prefs::GetInt(kFirstTimeScore) != 0) return;
    Prefs::SetInt(kFirstTimeScore, 1);
    // A best score rescued from a damaged store outlives the fresh start.
    if (!Prefs::HasKey(BESTSCORE)) Prefs::SetInt(BESTSCORE, 0);
    Prefs::SetInt(NOWSCORE, 0);
    for (int i = 0; i < 3; ++i) {
        Prefs::SetInt(SavedGameKeys::PieceActive(i), 1);
        Prefs::SetInt(SavedGameKeys::PiecePicture(i), -1);
    }
    for (int r = 0; r < kSavedSide; ++r) {
        for (int c = 0; c < kSavedSide; ++c) {
            Prefs::SetInt(SavedGameKeys::Cell(r, c), -1);
        }
    }
}

void ScoreManager::InitScore() {
    // The best score is never below the score: a store that says otherwise (damage, an
    // edit) is mended before anything shows it.
    UPdateBesst();
    ShowScores();
}

int ScoreManager::Bounded(int score) {
    return std::clamp(score, 0, kMaxScore);
}

void ScoreManager::UpdateScore(int Score) {
    Score = Bounded(Score);
    // A score back at 0 is a new game, which has the best as it stands to beat.
    if (Score == 0) bestToBeat_ = GetBestScore();
    // Wide, then clamped: a damaged stored score may be any 32-bit value.
    const long long gain = static_cast<long long>(Score) - GetNowScore();
    ScoreBonus = static_cast<int>(std::clamp<long long>(gain, INT_MIN, INT_MAX));
    platform::Prefs::SetInt(NOWSCORE, Score);
    UPdateBesst();
    if (ScoreBonus <= 0 || !ScoreTx || !gameObject().activeInHierarchy()) {
        ShowScores();
        return;
    }
    if (BestTx) BestTx->text = std::to_string(GetBestScore());
    StopRoutine(countUp_);
    countUp_ = StartRoutine(CountUp(Score));
}

// Starts from the number on screen, not the last stored score: if a count from 100 to 200 is
// stopped at 150 by a new score of 260, the next one runs from 150 to 260.
platform::Routine ScoreManager::CountUp(int to) {
    const int from = shown_;
    float elapsed = 0.0f;
    while (elapsed < kCountUpSeconds) {
        co_await platform::NextFrame();
        elapsed += platform::Time::deltaTime();
        const float t = std::min(elapsed / kCountUpSeconds, 1.0f);
        shown_ = from + static_cast<int>(static_cast<float>(to - from) * t);
        if (ScoreTx) ScoreTx->text = std::to_string(shown_);
    }
    // Sets the exact target, because the float steps above can round large differences.
    shown_ = to;
    if (ScoreTx) ScoreTx->text = std::to_string(to);
}

void ScoreManager::UPdateBesst() {
    const int now = GetNowScore();
    if (now > GetBestScore()) platform::Prefs::SetInt(BESTSCORE, now);
}

// Replaces the score without touching ScoreBonus or the best score.
void ScoreManager::SetNowScore(int score) {
    score = Bounded(score);
    platform::Prefs::SetInt(NOWSCORE, score);
    StopRoutine(countUp_);
    shown_ = score;
    if (ScoreTx) ScoreTx->text = std::to_string(score);
}

int ScoreManager::GetNowScore() const {
    return Bounded(platform::Prefs::GetInt(NOWSCORE));
}

int ScoreManager::GetBestScore() const {
    return Bounded(platform::Prefs::GetInt(BESTSCORE));
}

int ScoreManager::GetScoreBonus() const {
    return ScoreBonus;
}

// Uses the stored score, as shown_ may still be counting up.
void ScoreManager::GameOverSetting() {
    if (ScoreGameOver) ScoreGameOver->text = std::to_string(GetNowScore());
}

void ScoreManager::ShowScores() {
    StopRoutine(countUp_);
    shown_ = GetNowScore();
    if (BestTx) BestTx->text = std::to_string(GetBestScore());
    if (ScoreTx) ScoreTx->text = std::to_string(shown_);
}

}  // namespace plinkora
