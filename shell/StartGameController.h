#pragma once

#include <functional>

#include "platform/scene/Cloneable.h"

namespace plinkora {

// Runs the app's one-time start-up when the first scene starts, unless it has run already
// in this process.
class StartGameController : public platform::Cloneable<StartGameController> {
public:
    // The start-up the app binds (the context's Init); nothing runs while it is unset.
    static inline std::function<void()> RunAppStartUp;

    void Start() override;
};

}  // namespace plinkora
