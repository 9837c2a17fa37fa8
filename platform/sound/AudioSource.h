#pragma once

#include "platform/scene/Cloneable.h"
#include "platform/sound/Audio.h"

namespace platform {

// Plays one-shot clips through the runtime's audio back end; silent when muted or when the
// runtime has no audio (headless).
class AudioSource : public Cloneable<AudioSource> {
public:
    bool mute = false;
    float volume = 1.0f;

    // Plays at volume × volumeScale; returns whether a sound was started.
    bool PlayOneShot(AudioClip clip, float volumeScale = 1.0f);
};

}  // namespace platform
