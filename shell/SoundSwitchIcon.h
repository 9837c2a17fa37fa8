#pragma once

#include "platform/scene/Cloneable.h"
#include "platform/widgets/Sprite.h"

namespace plinkora {

// An icon that always shows the sound switch ("Sound" 1 is off), whichever button changed it.
class SoundSwitchIcon : public platform::Cloneable<SoundSwitchIcon> {
public:
    platform::Sprite onSprite;
    platform::Sprite offSprite;

    void Update() override;
};

}  // namespace plinkora
