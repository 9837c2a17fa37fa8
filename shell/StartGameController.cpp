/*
 * Calls the bound start-up from the scene's start; the emptiness check matters because calling an
 * empty std::function throws.
 */
#include "shell/StartGameController.h"

#include "services/Context.h"

namespace plinkora {

void StartGameController::Start() {
    if (!Context::isInit && RunAppStartUp) RunAppStartUp();
}

}  // namespace plinkora
