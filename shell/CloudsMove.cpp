#include "shell/CloudsMove.h"

#include "platform/scene/GameObject.h"

namespace plinkora {

void CloudsMove::Start() {
    const platform::GameObject* parent = gameObject().parent();
    maxX = (parent ? parent->size.x * 0.5f : 0.0f) + kMargin;
}

void CloudsMove::FixedUpdate() {
    platform::Vec3& at = gameObject().localPosition;
    at = {at.x - kStep, at.y, 0.0f};
    if (at.x < -maxX) at.x = maxX;
}

}  // namespace plinkora
