/*
 * Supplies the PromotionView hooks for the small button: Present calls ShowPicture first, then
 * asks ShowsButton whether `button` goes on.
 */
#include "promo/AppPromotionController.h"

#include "services/DataManager.h"

namespace plinkora {

void AppPromotionController::ShowPicture(platform::Sprite sprite) {
    if (icon) icon->sprite = sprite;
}

bool AppPromotionController::ShowsButton() const {
    return DataManager::ShowCross() == 1;
}

void AppPromotionController::RemapReferences(const platform::CloneMap& map) {
    PromotionView::RemapReferences(map);
    map.Remap(icon);
}

}  // namespace plinkora
