/*
 * Steps the quit dialog as a small state machine, one fade step per exitGame call. exitGameColor
 * holds the direction of the backdrop's fade and returns to idle at either end, and the back key
 * opens the dialog only from idle. After "no", HideBackdrop deactivates the backdrop, unless a
 * reopening cancels it through hideRoutine_.
 */
#include "shell/QuitController.h"

#include "platform/input/Input.h"
#include "platform/motion/Tweens.h"
#include "platform/prefs/Prefs.h"
#include "platform/routines/Wait.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Log.h"

namespace plinkora {

void QuitController::Start() {
    // The first instance to start takes the shared slot; later ones leave it alone while it is
    // held.
    if (!QuitControllerIns) QuitControllerIns = this;
}

void QuitController::exitGame() {
    if (platform::Input::GetBackKeyUp() && exitGameColor == kIdle) {
        platform::DoScale(ExitPanel, 1.0f, 0.1f);
        exitGameColor = kFadingIn;
        if (hideRoutine_ != 0) StopRoutine(hideRoutine_);
        hideRoutine_ = 0;
        if (ExitPanelColor) ExitPanelColor->gameObject().SetActive(true);
    }
    if (!ExitPanelColor) return;
    platform::Color& color = ExitPanelColor->color;
    if (exitGameColor == kFadingIn) {
        // The limit is about 0.729: from 0, seven steps reach 0.7, and the eighth would pass the
        // limit, so it is set exactly. Fading out mirrors this, with seven steps down to about
        // 0.029 and the eighth set to 0.
        if (color.a + kFadeStep > kShownAlpha) {
            color = platform::Color::Black().WithAlpha(kShownAlpha);
            exitGameColor = kIdle;
        } else {
            color.a += kFadeStep;
        }
    } else if (exitGameColor == kFadingOut) {
        if (color.a - kFadeStep <= 0.0f) {
            color = platform::Color::Black().WithAlpha(0.0f);
            exitGameColor = kIdle;
        } else {
            color.a -= kFadeStep;
        }
    }
}

void QuitController::OnButtonNoQuit() {
    platform::DoScale(ExitPanel, 0.0f, 0.1f);
    exitGameColor = kFadingOut;
    hideRoutine_ = StartRoutine(HideBackdrop());
}

platform::Routine QuitController::HideBackdrop() {
    // Longer than the box's 0.1 s shrink, so the backdrop object stays active until that is over.
    co_await platform::WaitForSeconds(0.2f);
    hideRoutine_ = 0;
    if (ExitPanelColor) ExitPanelColor->gameObject().SetActive(false);
}

void QuitController::OnButtonYesQuit() {
    platform::Log::Info("Quit from the quit dialog");
    // Everything stored so far reaches the disk before the app ends.
    platform::Prefs::Flush();
    platform::Runtime::Current().RequestQuit();
}

void QuitController::RemapReferences(const platform::CloneMap& map) {
    map.Remap(ExitPanel);
    map.Remap(ExitPanelColor);
}

}  // namespace plinkora
