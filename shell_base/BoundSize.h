#pragma once

#include "platform/scene/Cloneable.h"

namespace plinkora {

// Sizes the board's frame to the board: when it starts, its own rect becomes
// S × N + S × SizeBound on both sides (SizeBound: the margin in cells, both sides together).
class BoundSize : public platform::Cloneable<BoundSize> {
public:
    float SizeBound = 0.0f;

    void Start() override;
};

}  // namespace plinkora
