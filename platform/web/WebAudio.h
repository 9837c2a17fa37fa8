#pragma once

#include <string>
#include <vector>

#include "platform/sound/Audio.h"

namespace platform {

// The sound effects through Web Audio: each clip an audio buffer, each one-shot its own
// source, at most 16 at once (the oldest gives way), as the desktop's 16 channels. The
// browser keeps the page silent until the player's first release of a touch or click, or
// first key; one-shots before that are counted and not heard.
class WebAudio final : public Audio {
public:
    WebAudio();

    AudioClip Add(std::string name, Samples samples) override;
    void PlayOneShot(AudioClip clip, float volume) override;
    int PlayedCount() const override { return played_; }
    void SetVolume(float volume) override;
    float Volume() const override { return volume_; }

    bool IsOpen() const { return open_; }
    // The browser lets the page sound now.
    bool Running() const;

private:
    bool open_ = false;
    std::vector<int> buffers_;  // the page's buffer per clip; -1 where it has none
    int played_ = 0;
    float volume_ = 1.0f;
};

}  // namespace platform
