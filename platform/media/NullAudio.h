#pragma once

#include <string>
#include <vector>

#include "platform/sound/Audio.h"

namespace platform {

// Silent audio for headless runs and tests: it keeps the clips' names and counts the
// one-shots it is asked to play, so a test can tell which sound would have been heard.
class NullAudio final : public Audio {
public:
    AudioClip Add(std::string name, Samples samples) override;
    // Plays nothing; a clip this back end never gave out is ignored and not counted.
    void PlayOneShot(AudioClip clip, float volume) override;
    int PlayedCount() const override { return played_; }
    void SetVolume(float volume) override;
    float Volume() const override { return volume_; }

    int PlayedCount(AudioClip clip) const;
    // The clip added under that name, or no clip.
    AudioClip Find(const std::string& name) const;
    // The last clip played and its own volume (clamped to 0..1), before the player's.
    AudioClip LastPlayed() const { return last_; }
    float LastVolume() const { return lastVolume_; }

private:
    struct Entry {
        std::string name;
        int played = 0;
    };
    std::vector<Entry> clips_;
    int played_ = 0;
    AudioClip last_;
    float lastVolume_ = 0;
    float volume_ = 1;
};

}  // namespace platform
