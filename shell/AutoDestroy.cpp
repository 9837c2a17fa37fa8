#include "shell/AutoDestroy.h"

#include "platform/routines/Wait.h"
#include "platform/scene/EffectPool.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"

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
