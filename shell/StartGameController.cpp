/*
 * Runs the bound AppStartUp unless Context is already initialised; with none bound, nothing
 * happens.
 */
#include "shell/StartGameController.h"

#include "context/Context.h"
#include "platform/system/Bound.h"
#include "shell/AppStartUp.h"

namespace plinkora {

void StartGameController::Start() {
    if (Context::isInit) return;
    if (AppStartUp* startUp = platform::Bound<AppStartUp>()) startUp->Run();
}

}  // namespace plinkora
