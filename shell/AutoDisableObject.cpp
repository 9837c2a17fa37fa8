/*
 * Starts a wait of TimeDisable seconds on each enable and then deactivates the object through
 * DisableObject, which can also be called directly.
 */
#include "shell/AutoDisableObject.h"

#include "platform/GameObject.h"
#include "platform/Wait.h"

namespace plinkora {

void AutoDisableObject::OnEnable() {
    StartRoutine(DisableLater());
}

platform::Routine AutoDisableObject::DisableLater() {
    co_await platform::WaitForSeconds(TimeDisable);
    DisableObject();
}

void AutoDisableObject::DisableObject() {
    gameObject().SetActive(false);
}

}  // namespace plinkora
