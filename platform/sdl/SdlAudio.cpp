/*
 * Plays short sounds through SDL2_mixer. Adding a clip resamples it once to the rate and channel
 * count the device really opened with, so playing it only picks a channel and hands over the
 * finished buffer. A clip's index is its place in the device's clip list, so a clip with no usable
 * sound still takes an entry. Without a device the bookkeeping of indices, plays and volume goes
 * on and the mixer is left alone.
 */
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlSubsystem.h"
#include "platform/system/Log.h"

namespace platform {
namespace {

// Mono 16-bit samples to the device's rate and channel count (linear interpolation).
std::vector<Sint16> ToDevice(const Samples& in, int rate, int channels) {
    std::vector<Sint16> out;
    if (in.data.empty() || in.rate <= 0) return out;
    const double step = static_cast<double>(in.rate) / rate;
    // The last frame falls on or just before the last sample: 3 samples at 22050 Hz for a 44100 Hz
    // device give step 0.5 and 2 / 0.5 + 1 = 5 frames. Empty input has already left above, since
    // size() - 1 would wrap round.
    const auto frames = static_cast<std::size_t>(std::floor((in.data.size() - 1) / step)) + 1;
    out.reserve(frames * channels);
    for (std::size_t f = 0; f < frames; ++f) {
        const double pos = f * step;
        const auto i = static_cast<std::size_t>(pos);
        const double frac = pos - i;
        const double a = in.data[i];
        const double b = i + 1 < in.data.size() ? in.data[i + 1] : a;
        const auto v = static_cast<Sint16>(std::lround(a + (b - a) * frac));
        for (int c = 0; c < channels; ++c)
            out.push_back(v);
    }
    return out;
}

// NaN fails the comparison and gives 0, as a negative volume does.
float ZeroToOne(float volume) {
    return volume >= 0 ? std::min(volume, 1.0f) : 0.0f;
}

}  // namespace

struct SdlAudio::Device {
    struct Clip {
        std::vector<Sint16> pcm;  // the chunk points into this buffer
        // Declared after pcm so that it is destroyed first, while its samples still exist.
        ChunkPtr chunk;
    };

    SdlSubsystem audio{SDL_INIT_AUDIO};
    bool open = false;
    int rate = 0;
    int channels = 0;
    std::vector<std::unique_ptr<Clip>> clips;

    // Stops playback before the chunks go, and frees the chunks before the mixer closes. The audio
    // subsystem, being a member, ends after this body.
    ~Device() {
        if (!open) return;
        Mix_HaltChannel(-1);
        clips.clear();
        Mix_CloseAudio();
    }
};

SdlAudio::SdlAudio(int rate) : device_(std::make_unique<Device>()) {
    Device& d = *device_;
    if (!d.audio.ok()) {
        Log::Warning("no audio (" + d.audio.error() + "): the sound effects stay silent");
        return;
    }
    if (Mix_OpenAudioDevice(rate, AUDIO_S16SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
        0) {
        Log::Warning(std::string("no audio device (") + Mix_GetError() +
                     "): the sound effects stay silent");
        return;
    }
    Uint16 format = 0;
    if (Mix_QuerySpec(&d.rate, &format, &d.channels) == 0 || format != AUDIO_S16SYS ||
        d.channels <= 0) {
        Log::Warning(std::string("the audio device's format is not usable (") + Mix_GetError() +
                     "): the sound effects stay silent");
        // Closed here because open stays false, and ~Device will then skip it.
        Mix_CloseAudio();
        return;
    }
    Mix_AllocateChannels(kChannels);
    d.open = true;
    Log::Info("audio: " + std::to_string(d.rate) + " Hz, " + std::to_string(d.channels) +
              " channels");
}

SdlAudio::~SdlAudio() = default;

bool SdlAudio::IsOpen() const {
    return device_->open;
}

int SdlAudio::PlayingNow() const {
    return device_->open ? Mix_Playing(-1) : 0;
}

AudioClip SdlAudio::Add(std::string name, Samples samples) {
    Device& d = *device_;
    const AudioClip clip{clipCount_++};
    auto entry = std::make_unique<Device::Clip>();
    if (d.open) {
        entry->pcm = ToDevice(samples, d.rate, d.channels);
        if (!entry->pcm.empty()) {
            entry->chunk.reset(
                Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry->pcm.data()),
                                  static_cast<Uint32>(entry->pcm.size() * sizeof(Sint16))));
            if (!entry->chunk) {
                Log::Warning("sound \"" + name + "\" could not be loaded: " + Mix_GetError());
            }
        }
    }
    d.clips.push_back(std::move(entry));
    return clip;
}

void SdlAudio::SetVolume(float volume) {
    volume_ = ZeroToOne(volume);
    if (device_->open) Mix_MasterVolume(static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

void SdlAudio::PlayOneShot(AudioClip clip, float volume) {
    if (!clip.valid() || clip.index >= clipCount_) return;
    // Counted before the device is looked at, so a silent run counts the same plays.
    ++played_;
    Device& d = *device_;
    Mix_Chunk* chunk = d.clips[clip.index]->chunk.get();
    if (!d.open || !chunk) return;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        channel = Mix_GroupOldest(-1);
        if (channel >= 0) Mix_HaltChannel(channel);
    }
    if (channel < 0) return;
    // A channel keeps the volume of the sound before it, so it is set again for each play.
    Mix_Volume(channel, static_cast<int>(std::lround(ZeroToOne(volume) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunk, 0) < 0) {
        Log::Warning(std::string("a sound could not be played: ") + Mix_GetError());
    }
}

}  // namespace platform
