/*
 * Checks the canvas width once, when the object awakes; at exactly 700 units, or with no fixedObj,
 * the panel keeps its scale.
 */
#include "shell_base/SettingScreen.h"

#include "platform/scene/CloneMap.h"

namespace plinkora {

void SettingScreen::Awake() {
    if (fixedObj && fixedObj->CanvasGame.x < kNarrowCanvas) SettingScreneSmall();
}

void SettingScreen::SettingScreneSmall() {
    if (PnButtonHome) PnButtonHome->localScale = {kSmallScale, kSmallScale, kSmallScale};
}

void SettingScreen::RemapReferences(const platform::CloneMap& map) {
    map.Remap(PnButtonHome);
    map.Remap(fixedObj);
}

}  // namespace plinkora
