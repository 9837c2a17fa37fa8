#pragma once

#include <vector>

#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"
#include "shell/StartController.h"

namespace plinkora {

// Lights one to four of its stars (always the first ones of the list) every 4 s, each
// with a random size and start delay.
class StarManager : public platform::Cloneable<StarManager> {
public:
    std::vector<platform::Handle<StartController>> StarList;
    int NumberStar = 0;

    void Start() override;
    void RemapReferences(const platform::CloneMap& map) override;

    platform::Routine Twinkle();
};

}  // namespace plinkora
