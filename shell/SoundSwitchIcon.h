#pragma once

#include <string>

#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Text.h"
#include "shell_base/SoundController.h"

namespace plinkora {

// An icon, and a label when it has one, that always show the sound level, whichever button
// or run changed it: the controller's picture for the level, and "Sound: Medium" and so on.
class SoundSwitchIcon : public platform::Cloneable<SoundSwitchIcon> {
public:
    platform::Handle<SoundController> sound;
    platform::Handle<platform::Text> label;

    // Shown already right the frame it appears, then kept so.
    void OnEnable() override { Show(); }
    void Update() override { Show(); }
    void RemapReferences(const platform::CloneMap& map) override;

    static std::string LabelText(int level);

private:
    void Show();
};

}  // namespace plinkora
