#pragma once

#include "platform/scene/Cloneable.h"

namespace plinkora {

// Two button handlers that load a named scene at once, replacing the current one. Neither
// scene is part of this app, so each logs an error and the current scene stays.
class MainMenuController : public platform::Cloneable<MainMenuController> {
public:
    void LoadStackoraGame();
    void LoadTessaroGame();
};

}  // namespace plinkora
