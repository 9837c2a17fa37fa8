#pragma once

#include "platform/scene/Cloneable.h"

namespace plinkora {

// Runs the app's one-time start-up (see AppStartUp) when the first scene starts, unless it
// has run already in this process.
class StartGameController : public platform::Cloneable<StartGameController> {
public:
    void Start() override;
};

}  // namespace plinkora
