#pragma once

#include <cstdint>

#include "platform/scene/Cloneable.h"

namespace plinkora {

// Makes the engine's deals reproducible: placed right after the game controller, so its
// start step runs after the controller has made its engine and before any frame step, it
// gives the engine a generator seeded with `seed` and asks again for a first deal already
// requested, which then comes from the seeded generator too.
class SeededDeals : public platform::Cloneable<SeededDeals> {
public:
    std::uint64_t seed = 0;

    void Start() override;
};

}  // namespace plinkora
