#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"

namespace plinkora {

// One twinkling star: asked to light, it jumps to a random spot in the upper half of the
// screen, waits, grows to its size and shrinks away.
class StartController : public platform::Cloneable<StartController> {
public:
    float maxX;
    float maxY;

    StartController();

    void Light(float size, float delay);
    platform::Routine LightRoutine(float size, float delay);
};

}  // namespace plinkora
