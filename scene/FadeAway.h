#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"

namespace plinkora {

// A burst that goes by itself: each time its object is shown it swells and fades over
// `seconds`, then hides again (the bomb's icon and explosion).
class FadeAway : public platform::Cloneable<FadeAway> {
public:
    float seconds = 0.6f;

    void OnEnable() override;

private:
    platform::Routine Burst();
};

}  // namespace plinkora
