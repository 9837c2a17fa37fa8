/*
 * Multiplies the source's volume by the call's scale, clamps the product to 0..1 and passes the
 * clip to the current runtime's audio.
 */
#include "platform/sound/AudioSource.h"

#include <algorithm>

#include "platform/scene/Runtime.h"

namespace platform {

bool AudioSource::PlayOneShot(AudioClip clip, float volumeScale) {
    if (mute || !clip.valid()) return false;
    Runtime* runtime = Runtime::CurrentOrNull();
    Audio* audio = runtime ? runtime->audio() : nullptr;
    if (!audio) return false;
    audio->PlayOneShot(clip, std::clamp(volume * volumeScale, 0.0f, 1.0f));
    return true;
}

}  // namespace platform
