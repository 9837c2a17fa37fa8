#include "promo/LoadAppController.h"

#include "platform/CloneMap.h"
#include "platform/Time.h"

namespace plinkora {

void LoadAppController::Update() {
    if (isLoadApp || platform::Time::unscaledTime() <= timeToShowAppPromotion) return;
    isLoadApp = true;
    if (app) app->SetActive(true);
}

void LoadAppController::RemapReferences(const platform::CloneMap& map) {
    map.Remap(app);
}

}  // namespace plinkora
