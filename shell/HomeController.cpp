/*
 * Runs the home overlay as a chain of timed routines: Start collapses the buttons, StartHome grows
 * them back, and LoopButtonPlay then pulses the play button and starts itself anew. They share
 * loopBtPlay, which StartHome sets, a press clears and the pulse reads before each step. Pointer
 * down only shrinks the button; pointer up leads to DelayPlayGame, which hides the overlay before
 * it starts the game and the board's opening animation.
 */
#include "shell/HomeController.h"

#include "board/SquareController.h"
#include "gameplay/GameController.h"
#include "platform/motion/Tweens.h"
#include "platform/prefs/Prefs.h"
#include "platform/routines/Wait.h"
#include "platform/system/Log.h"
#include "services/DataManager.h"
#include "shell_base/SoundController.h"

namespace plinkora {

namespace {

constexpr const char* kSound = "Sound";

}  // namespace

void HomeController::Start() {
    for (auto* button : {btPlay.get(), btRank.get(), btRate.get(), btSetting.get()}) {
        if (button) button->SetLocalScale(0.0f);
    }
    if (NameAnimator) NameAnimator->Play("SettingStartAni");
    StartRoutine(StartHome());
    platform::Log::Info("Show Banner");
    ApplyMute();
}

void HomeController::OnDisable() {
    if (AppPromoteIngame && DataManager::ShowCrossIngame() == 1) AppPromoteIngame->SetActive(true);
}

void HomeController::RemapReferences(const platform::CloneMap& map) {
    map.Remap(btPlay);
    map.Remap(btRank);
    map.Remap(btRate);
    map.Remap(btSetting);
    map.Remap(NameAnimator);
    map.Remap(AppPromoteIngame);
}

platform::Routine HomeController::StartHome() {
    platform::Log::Info("Log Open Home Scene");
    co_await platform::WaitForSeconds(0.8f);
    for (auto* button : {btPlay.get(), btRank.get(), btRate.get(), btSetting.get()}) {
        platform::DoScale(button, 1.2f, 0.15f);
    }
    // This wait equals the length of the growth to 1.2, so the settling back to 1.0 begins when
    // the overshoot is complete.
    co_await platform::WaitForSeconds(0.15f);
    for (auto* button : {btPlay.get(), btRank.get(), btRate.get(), btSetting.get()}) {
        platform::DoScale(button, 1.0f, 0.05f);
    }
    loopBtPlay = true;
    co_await platform::WaitForSeconds(9.0f);
    // Nine seconds is long enough for the player to have left, so both the flag and the object's
    // active state are checked again before the first pulse.
    if (loopBtPlay && gameObject().activeInHierarchy()) StartRoutine(LoopButtonPlay());
}

// Two beats of 0.3 s up and 0.3 s down take 1.2 s, and with the 5 s rest the pulse repeats about
// every 6.2 s. The flag is read before each half because a press can come during a wait; one that
// comes during the rest makes the next run skip both beats and return.
platform::Routine HomeController::LoopButtonPlay() {
    constexpr float kStep = 0.3f;
    for (int beat = 0; beat < 2; ++beat) {
        if (loopBtPlay) {
            platform::DoScale(btPlay, 1.1f, kStep);
            co_await platform::WaitForSeconds(kStep);
        }
        if (loopBtPlay) {
            platform::DoScale(btPlay, 1.0f, kStep);
            co_await platform::WaitForSeconds(kStep);
        }
    }
    if (!loopBtPlay) co_return;
    co_await platform::WaitForSeconds(5.0f);
    StartRoutine(LoopButtonPlay());
}

void HomeController::ClickPlayBt() {
    // Clearing the flag stops the routine from starting further pulses; it does not end a tween
    // that is already running.
    loopBtPlay = false;
    // A pulse in progress would otherwise grow the pressed button back.
    platform::DoKill(btPlay);
    platform::DoScale(btPlay, 0.8f, 0.003f);
}

void HomeController::OnUpButtonPlay() {
    platform::DoScale(btPlay, 1.0f, 0.002f);
    StartRoutine(DelayPlayGame());
}

platform::Routine HomeController::DelayPlayGame() {
    // Gives the release tween its 0.002 s before the overlay is deactivated.
    co_await platform::WaitForSeconds(0.002f);
    gameObject().SetActive(false);
    if (GameController* game = GameController::GameControllerIns.get()) game->StartPlayGame();
    if (SquareController* board = SquareController::SquareControllerIns.get()) {
        board->InitScale();
        board->StartInitAniSquare();
    }
}

void HomeController::ONbuttonSetSound() {
    platform::Prefs::SetInt(kSound, platform::Prefs::GetInt(kSound) == 1 ? 0 : 1);
    // Must follow the write, because ApplyMute reads the stored value back.
    ApplyMute();
    SoundController::ApplyLevel();
}

void HomeController::PlayHome() {
    // Unlike Start, this does not collapse the buttons first, so they tween to 1.2 from whatever
    // scale they have.
    StartRoutine(StartHome());
}

void HomeController::ApplyMute() {
    if (auto* source = GetComponent<platform::AudioSource>()) {
        source->mute = platform::Prefs::GetInt(kSound) == 1;
    }
}

}  // namespace plinkora
