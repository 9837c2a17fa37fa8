#pragma once

#include "gameplay/QuitDialog.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Image.h"

namespace plinkora {

// The quit dialog: the back key grows the box in over a backdrop that darkens by 0.1 a
// frame up to 186/255; "no" shrinks it and lightens the backdrop the same way, "yes" saves
// the store and ends the app. The game controller runs exitGame once a frame.
class QuitController : public platform::Cloneable<QuitController, QuitDialog> {
public:
    static constexpr float kShownAlpha = 186.0f / 255.0f;
    static constexpr float kFadeStep = 0.1f;
    // exitGameColor: idle, fading in, fading out.
    static constexpr int kIdle = 0;
    static constexpr int kFadingIn = 1;
    static constexpr int kFadingOut = -1;

    platform::Handle<platform::GameObject> ExitPanel;
    int exitGameColor = kIdle;
    platform::Handle<platform::Image> ExitPanelColor;

    void Start() override;
    void RemapReferences(const platform::CloneMap& map) override;

    void exitGame() override;
    void OnButtonYesQuit();
    void OnButtonNoQuit();
    platform::Routine HideBackdrop();

private:
    // A reopening within the 0.2 s after "no" keeps the backdrop that the routine would hide.
    platform::RoutineId hideRoutine_ = 0;
};

}  // namespace plinkora
