/*
 * Opens and closes the pause panel and carries out the choices made on it: resume, go home or
 * start a new game. Both panels are reached through handles that are tested before use, so an
 * unset one is skipped. Going home shows the overlay without dealing; only a replay asks the game
 * controller for a new game.
 */
#include "gameplay/PauseController.h"

#include "board/SquareController.h"
#include "context/Context.h"
#include "gameplay/GameController.h"
#include "gameplay/GameItems.h"
#include "gameplay/HomeOverlay.h"
#include "platform/motion/Tweens.h"
#include "platform/routines/Wait.h"
#include "platform/system/Bound.h"
#include "platform/system/Log.h"

namespace plinkora {

void PauseController::RemapReferences(const platform::CloneMap& map) {
    map.Remap(PausePanel);
    map.Remap(HomePanel);
}

void PauseController::OnbuttonPause() {
    platform::Log::Info("Pause ----------------------");
    if (PausePanel) PausePanel->SetActive(true);
}

void PauseController::OnButtonContinue() {
    if (PausePanel) PausePanel->SetActive(false);
}

void PauseController::ClickButton() {
    OnButtonContinue();
}

void PauseController::OnButtonHome() {
    platform::Log::Info("Show Full Banner");
    Context::ShowFullBannerAd(true);
    if (PausePanel) PausePanel->SetActive(false);
    if (!HomePanel) return;
    HomePanel->SetActive(true);
    if (HomeOverlay* home = HomePanel->GetComponent<HomeOverlay>()) {
        // The routine runs on this controller, not on the overlay. A home panel without the
        // overlay component is shown with no entrance.
        StartRoutine(home->StartHome());
    }
}

void PauseController::OnButtonReplay() {
    if (PausePanel) PausePanel->SetActive(false);
    GameController* game = GameController::GameControllerIns.get();
    // Without a game controller the items keep their state too, since no new game follows.
    if (!game) return;
    if (GameItems* items = platform::Bound<GameItems>()) items->ResetItem();
    game->GameCtr(GameController::DealMode::kNewGame);
}

void PauseController::OnbuttonPlayHome() {
    if (HomePanel) HomePanel->SetActive(false);
    if (SquareController* board = SquareController::SquareControllerIns.get()) {
        board->InitScale();
        board->StartInitAniSquare();
    }
}

void PauseController::ActiveObject(platform::GameObject* gm) {
    if (!gm) return;
    // Starting from zero makes the object grow in over a tenth of a second.
    gm->SetLocalScale(0.0f);
    platform::DoScale(gm, 1.0f, 0.1f);
}

// The handle is taken by value and tested after the wait, as the object may be gone by then.
platform::Routine PauseController::WaiteDisActive(platform::Handle<platform::GameObject> gm,
                                                  float time) {
    co_await platform::WaitForSeconds(time);
    if (gm) gm->SetActive(false);
}

void PauseController::OnButtonContinewUp() {}

}  // namespace plinkora
