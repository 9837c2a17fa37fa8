#pragma once

#include <string>
#include <vector>

namespace platform {

// A sound clip known to the audio back end; the default value is "no clip".
struct AudioClip {
    int index = -1;
    constexpr bool valid() const { return index >= 0; }
    constexpr bool operator==(const AudioClip&) const = default;
};

// Mono 16-bit PCM at the back end's sample rate, made at start-up.
struct Samples {
    int rate = 44100;
    std::vector<short> data;
};

// The sound side: SDL2_mixer in a window, silence headless.
class Audio {
public:
    virtual ~Audio() = default;
    virtual AudioClip Add(std::string name, Samples samples) = 0;
    // One-shot playback; overlapping one-shots are allowed.
    virtual void PlayOneShot(AudioClip clip, float volume) = 0;
    // Number of one-shots started so far (what tests check in headless runs).
    virtual int PlayedCount() const = 0;
    // The player's volume: every one-shot, those already playing included, sounds at its
    // own volume times this (0..1; 1 until set).
    virtual void SetVolume(float volume) = 0;
    virtual float Volume() const = 0;
};

}  // namespace platform
