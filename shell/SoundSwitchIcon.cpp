#include "shell/SoundSwitchIcon.h"

#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/Image.h"

namespace plinkora {

void SoundSwitchIcon::Update() {
    if (auto* image = GetComponent<platform::Image>()) {
        image->sprite = platform::Prefs::GetInt("Sound") == 1 ? offSprite : onSprite;
    }
}

}  // namespace plinkora
