#include "shell/BaseObject.h"

#include "platform/scene/GameObject.h"

namespace plinkora {

void BaseObject::DisableObject() {
    gameObject().SetActive(false);
}

}  // namespace plinkora
