/*
 * Records sound requests instead of playing them; a clip's index is its place in clips_, which
 * only grows, so indices given out stay valid.
 */
#include "platform/media/NullAudio.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// NaN fails the comparison and becomes 0, as a negative volume does; 1.5 becomes 1.
float ZeroToOne(float volume) {
    return volume >= 0 ? std::min(volume, 1.0f) : 0.0f;
}

}  // namespace

AudioClip NullAudio::Add(std::string name, Samples) {
    clips_.push_back({std::move(name), 0});
    return AudioClip{static_cast<int>(clips_.size()) - 1};
}

void NullAudio::PlayOneShot(AudioClip clip, float volume) {
    // An ignored clip also leaves last_ and lastVolume_ untouched.
    if (!clip.valid() || clip.index >= static_cast<int>(clips_.size())) return;
    ++clips_[clip.index].played;
    ++played_;
    last_ = clip;
    lastVolume_ = ZeroToOne(volume);
}

void NullAudio::SetVolume(float volume) {
    volume_ = ZeroToOne(volume);
}

int NullAudio::PlayedCount(AudioClip clip) const {
    if (!clip.valid() || clip.index >= static_cast<int>(clips_.size())) return 0;
    return clips_[clip.index].played;
}

AudioClip NullAudio::Find(const std::string& name) const {
    // Add accepts duplicate names; the earliest one is found.
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == name) return AudioClip{static_cast<int>(i)};
    }
    return AudioClip{};
}

}  // namespace platform
