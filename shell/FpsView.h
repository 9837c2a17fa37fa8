#pragma once

#include <string>

#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"

namespace plinkora {

// The frame-rate readout: "FPS :" and the measured rate, or "Pause" while the game's time
// is scaled; shown by the Text on its own object, over everything else.
class FpsView : public platform::Cloneable<FpsView> {
public:
    std::string label;
    float count = 0.0f;

    void Start() override;
    void Update() override;

    platform::Routine Measure();
};

}  // namespace plinkora
