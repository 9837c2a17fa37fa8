#pragma once

#include <memory>
#include <string>

#include "platform/sound/Audio.h"

namespace platform {

// One-shot sound effects through SDL2_mixer: 16 channels, so overlapping effects each get
// their own. When no audio device can be opened (no sound card, CI) it logs a warning
// and carries on silently, still counting one-shots like the null back end.
class SdlAudio final : public Audio {
public:
    static constexpr int kChannels = 16;

    explicit SdlAudio(int rate = 44100);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Converts the clip to the device's format; the clip stays valid for the back end's
    // lifetime, even when the device is silent.
    AudioClip Add(std::string name, Samples samples) override;
    // Plays on a free channel, or on the oldest one when all are busy; volume 0..1.
    void PlayOneShot(AudioClip clip, float volume) override;
    int PlayedCount() const override { return played_; }
    // The mixer's master volume, so sounds already playing follow at once; kept while the
    // device is silent.
    void SetVolume(float volume) override;
    float Volume() const override { return volume_; }

    // True when sound really reaches a device.
    bool IsOpen() const;
    // Channels playing at this moment.
    int PlayingNow() const;

private:
    struct Device;
    std::unique_ptr<Device> device_;
    int clipCount_ = 0;
    int played_ = 0;
    float volume_ = 1;
};

}  // namespace platform
