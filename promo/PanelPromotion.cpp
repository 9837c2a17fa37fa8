/*
 * Puts the large picture on a raw image, and counts the panel as shown only while both the panel
 * and its content are switched on.
 */
#include "promo/PanelPromotion.h"

namespace plinkora {

void PanelPromotion::ShowPicture(platform::Sprite sprite) {
    if (icon) icon->texture = sprite;
}

void PanelPromotion::RemapReferences(const platform::CloneMap& map) {
    PromotionView::RemapReferences(map);
    map.Remap(icon);
}

bool PanelPromotion::IsShown() const {
    return gameObject().activeInHierarchy() && button && button->activeSelf();
}

void PanelPromotion::Close() {
    gameObject().SetActive(false);
}

}  // namespace plinkora
