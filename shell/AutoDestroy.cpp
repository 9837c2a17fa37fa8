/*
 * Waits LiveTime seconds after each enable, then offers the object to the effect pool; if the pool
 * refuses it, a warning is logged and the object is only deactivated.
 */
#include "shell/AutoDestroy.h"

#include "platform/EffectPool.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Wait.h"

namespace plinkora {

void AutoDestroy::OnEnable() {
    StartRoutine(Recycle());
}

platform::Routine AutoDestroy::Recycle() {
    co_await platform::WaitForSeconds(LiveTime);
    if (!platform::EffectPool::Return(gameObject())) {
        platform::Log::Warning("AutoDestroy: " + gameObject().name +
                               " came from no effect pool; it is hidden instead");
        gameObject().SetActive(false);
    }
}

}  // namespace plinkora
