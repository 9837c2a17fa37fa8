/*
 * Polls the stored switch every frame, so the icon needs no message from the button that flips it.
 */
#include "shell/SoundSwitchIcon.h"

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Prefs.h"

namespace plinkora {

void SoundSwitchIcon::Update() {
    if (auto* image = GetComponent<platform::Image>()) {
        image->sprite = platform::Prefs::GetInt("Sound") == 1 ? offSprite : onSprite;
    }
}

}  // namespace plinkora
