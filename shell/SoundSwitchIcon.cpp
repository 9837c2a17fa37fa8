/*
 * Redraws the icon and label from SoundController's current level whenever Show runs, so whoever
 * changes the level need not notify this class.
 */
#include "shell/SoundSwitchIcon.h"

#include "platform/i18n/Translations.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/Image.h"

namespace plinkora {

void SoundSwitchIcon::Show() {
    const int level = SoundController::Level();
    if (auto* image = GetComponent<platform::Image>(); image && sound) {
        image->sprite = sound->LevelSprite(level);
    }
    if (label) {
        std::string text = LabelText(level);
        // Show runs every frame, so the label is written only when its phrase has changed.
        if (label->text != text) label->text = std::move(text);
    }
}

void SoundSwitchIcon::RemapReferences(const platform::CloneMap& map) {
    map.Remap(sound);
    map.Remap(label);
}

std::string SoundSwitchIcon::LabelText(int level) {
    // Whole phrases, each ready to be translated as one.
    constexpr const char* kTexts[SoundController::kLevels] = {
        platform::N_("Sound: Off"), platform::N_("Sound: Low"), platform::N_("Sound: Medium"),
        platform::N_("Sound: High")};
    // Level 2 gives "Sound: Medium"; a level outside the table, such as -1, takes kHigh's phrase
    // instead of reading past the array.
    return kTexts[level >= 0 && level < SoundController::kLevels ? level : SoundController::kHigh];
}

}  // namespace plinkora
