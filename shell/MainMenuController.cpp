/*
 * Passes a fixed scene name to the scene manager from each of two handlers, keeping no state.
 */
#include "shell/MainMenuController.h"

#include "platform/scene/SceneManager.h"

namespace plinkora {

void MainMenuController::LoadStackoraGame() {
    platform::SceneManager::LoadScene("StackoraGame");
}

void MainMenuController::LoadTessaroGame() {
    platform::SceneManager::LoadScene("TessaroGame");
}

}  // namespace plinkora
