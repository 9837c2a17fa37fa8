#include "promo/LoadAppController.h"

#include "platform/input/Input.h"
#include "platform/routines/Time.h"
#include "platform/scene/CloneMap.h"

namespace plinkora {

void LoadAppController::Update() {
    if (isLoadApp || platform::Time::unscaledTime() <= timeToShowAppPromotion) return;
    // Never over a press in progress: a piece being dragged is not cut short by the panel.
    if (platform::Input::pointerHeld()) return;
    isLoadApp = true;
    if (app) app->SetActive(true);
}

void LoadAppController::RemapReferences(const platform::CloneMap& map) {
    map.Remap(app);
}

}  // namespace plinkora
