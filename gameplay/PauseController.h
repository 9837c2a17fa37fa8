#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace plinkora {

// The pause panel: opened by the pause button or when the app goes to the background; its
// buttons resume, replay or go to the home panel, whose play button comes back here.
class PauseController : public platform::Cloneable<PauseController> {
public:
    platform::Handle<platform::GameObject> PausePanel;
    // The home panel object; it carries the home overlay.
    platform::Handle<platform::GameObject> HomePanel;

    void RemapReferences(const platform::CloneMap& map) override;

    void OnbuttonPause();
    void OnButtonContinue();
    void ClickButton();
    void OnButtonHome();
    void OnButtonReplay();
    void OnbuttonPlayHome();
    void ActiveObject(platform::GameObject* gm);
    platform::Routine WaiteDisActive(platform::Handle<platform::GameObject> gm, float time);
    void OnButtonContinewUp();
};

}  // namespace plinkora
