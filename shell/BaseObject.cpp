/*
 * Hides by deactivating, so the object can be enabled again.
 */
#include "shell/BaseObject.h"

#include "platform/GameObject.h"

namespace plinkora {

void BaseObject::DisableObject() {
    gameObject().SetActive(false);
}

}  // namespace plinkora
