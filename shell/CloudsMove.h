#pragma once

#include "platform/scene/Cloneable.h"

namespace plinkora {

// A cloud drifting left by 0.1 a physics step; past the parent's left edge (plus 300) it
// comes back in from the right.
class CloudsMove : public platform::Cloneable<CloudsMove> {
public:
    static constexpr float kStep = 0.1f;
    static constexpr float kMargin = 300.0f;

    float maxX = 0.0f;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace plinkora
