#include "shell/AutoDisableObject.h"

#include "platform/routines/Wait.h"
#include "platform/scene/GameObject.h"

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
