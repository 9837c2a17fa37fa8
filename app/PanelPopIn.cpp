/*
 * Restarts the scale tween from zero on each enable, because the previous run left the scale at 1.
 */
#include "app/PanelPopIn.h"

#include "platform/GameObject.h"
#include "platform/Tweens.h"

namespace plinkora {

void PanelPopIn::OnEnable() {
    gameObject().SetLocalScale(0.0f);
    platform::DoScale(gameObject(), 1.0f, kDuration);
}

}  // namespace plinkora
