#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"

namespace plinkora {

// Each time its object is enabled, hands it back to the effect pool that lent it after
// LiveTime seconds.
class AutoDestroy : public platform::Cloneable<AutoDestroy> {
public:
    float LiveTime = 1.0f;

    void OnEnable() override;
    platform::Routine Recycle();
};

}  // namespace plinkora
