/*
 * Sets the object's scale to zero on every activation, then tweens it to one.
 */
#include "scene/PanelPopIn.h"

#include "platform/motion/Tweens.h"
#include "platform/scene/GameObject.h"

namespace plinkora {

void PanelPopIn::OnEnable() {
    gameObject().SetLocalScale(0.0f);
    platform::DoScale(gameObject(), 1.0f, kDuration);
}

}  // namespace plinkora
