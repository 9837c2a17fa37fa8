#include "shell/StartGameController.h"

#include "context/Context.h"

namespace plinkora {

void StartGameController::Start() {
    if (!Context::isInit && RunAppStartUp) RunAppStartUp();
}

}  // namespace plinkora
