#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"

namespace plinkora {

// Each time its object is enabled, deactivates it again after TimeDisable seconds.
class AutoDisableObject : public platform::Cloneable<AutoDisableObject> {
public:
    float TimeDisable = 1.0f;

    void OnEnable() override;
    void DisableObject();
    platform::Routine DisableLater();
};

}  // namespace plinkora
