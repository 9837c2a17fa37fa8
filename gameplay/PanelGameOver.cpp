#include "gameplay/PanelGameOver.h"

#include <algorithm>
#include <array>
#include <string>

#include "ads/AdsManager.h"
#include "board/PieceManager.h"
#include "board/SquareController.h"
#include "gameplay/GameController.h"
#include "gameplay/GameRecorder.h"
#include "gameplay/HomeOverlay.h"
#include "platform/CharConv.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/Wait.h"
#include "services/Context.h"
#include "services/DataManager.h"
#include "services/SavedGameKeys.h"

namespace plinkora {

namespace {

// The shortest text that reads back as the same float: the integer digits for any score
// a float holds exactly.
std::string FloatText(float value) {
    std::array<char, 32> buffer{};
    const auto result = platform::ToChars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

void StopBlockingTouches() {
    if (GameController* game = GameController::GameControllerIns.get(); game && game->pnRaycast) {
        game->pnRaycast->raycastTarget = false;
    }
}

}  // namespace

void PanelGameOver::RemapReferences(const platform::CloneMap& map) {
    map.Remap(homeController);
    map.Remap(buttons);
    map.Remap(textHScore);
    map.Remap(textScore);
    map.Remap(buttonContinue);
}

void PanelGameOver::OnEnable() {
    if (buttons) buttons->SetActive(false);
    isShowAds = false;
    currentScore = 0.0f;
    targetScore = static_cast<float>(platform::Prefs::GetInt(SavedGameKeys::kScore));
    if (textHScore) {
        textHScore->text =
            "H-Score: " + std::to_string(platform::Prefs::GetInt(SavedGameKeys::kBestScore));
    }
    platform::Log::Info("Show Ads");
    if (buttonContinue) {
        buttonContinue->SetActive(platform::Prefs::GetInt(GameController::kContinueUsed) != 1);
    }
    const int half = static_cast<int>(targetScore * 0.5f);
    speedScore = half <= 100 ? 100 : half;
}

void PanelGameOver::Update() {
    if (targetScore > currentScore) {
        currentScore =
            std::min(targetScore, currentScore + platform::Time::unscaledDeltaTime() * speedScore);
        if (textScore) {
            textScore->text = "Score: " + std::to_string(static_cast<int>(currentScore));
        }
        return;
    }
    if (textScore) textScore->text = "Score: " + FloatText(targetScore);
    if (isShowAds) return;
    isShowAds = true;
    if (buttons) buttons->SetActive(true);
    StartRoutine(IEShowAd());
}

platform::Routine PanelGameOver::IEShowAd() {
    co_await platform::WaitForSecondsRealtime(DataManager::DelayAd());
    Context::ShowFullBannerAd(false);
}

void PanelGameOver::OnButtonContinue() {
    if (platform::Prefs::GetInt(GameController::kContinueUsed) == 1) return;
    if (!AdsManager::AdvertsOn()) {
        Continue();
        return;
    }
    auto panel = handle<PanelGameOver>();
    Context::ShowVideoAds(
        "continue",
        [panel] {
            if (panel && panel->gameObject().activeInHierarchy()) panel->Continue();
        },
        nullptr);
}

void PanelGameOver::Continue() {
    StopBlockingTouches();
    platform::Log::Info("Continue");
    platform::Prefs::SetInt(SavedGameKeys::kGameOver, 0);
    platform::Prefs::SetInt(GameController::kContinueUsed, 1);
    GameRecorder::Continued();
    gameObject().SetActive(false);
    if (PieceManager* pool = PieceManager::PiceManagerIns.get()) pool->NotUseGameObject();
    if (SquareController* board = SquareController::SquareControllerIns.get()) {
        board->ContinueSquareColor();
    }
    // The board is unchanged and the old tray did not fit: play goes on with a fresh tray.
    if (GameController* game = GameController::GameControllerIns.get())
        game->GameCtr(GameController::DealMode::kContinue);
}

void PanelGameOver::GoHome() {
    gameObject().SetActive(false);
    if (HomeOverlay* home = homeController.get()) {
        home->gameObject().SetActive(true);
        home->PlayHome();
    }
    StopBlockingTouches();
    platform::Prefs::SetInt(SavedGameKeys::kGameOver, 0);
    if (GameController* game = GameController::GameControllerIns.get())
        game->GameCtr(GameController::DealMode::kNewGame);
}

void PanelGameOver::ActiveGame() {
    platform::Log::Info("<color=green>Gameplay State</color> OnActive");
}

void PanelGameOver::Cancel() {
    platform::Log::Info("cancel");
}

void PanelGameOver::OnClickAds() {}

}  // namespace plinkora
