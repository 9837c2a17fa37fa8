/*
 * Passes sound clips and volumes on to the page's audio functions. The constructor opens the audio
 * first, and its outcome decides whether later calls reach the page; without it, clips are still
 * numbered and plays still counted.
 */
#include "platform/web/WebAudio.h"

#include <algorithm>

#include "platform/system/Log.h"

extern "C" {
int plk_audio_open();
int plk_audio_add(const short* samples, int count, int rate);
int plk_audio_play(int buffer, float volume);
int plk_audio_running();
void plk_audio_volume(float volume);
}

namespace platform {

WebAudio::WebAudio() {
    const int rate = plk_audio_open();
    open_ = rate > 0;
    if (open_) {
        Log::Info("audio: Web Audio at " + std::to_string(rate) + " Hz");
    } else {
        Log::Warning("no Web Audio in this browser: the sound effects stay silent");
    }
}

AudioClip WebAudio::Add(std::string name, Samples samples) {
    const AudioClip clip{static_cast<int>(buffers_.size())};
    int buffer = -1;
    if (open_ && !samples.data.empty() && samples.rate > 0) {
        buffer =
            plk_audio_add(samples.data.data(), static_cast<int>(samples.data.size()), samples.rate);
        if (buffer < 0) Log::Warning("sound \"" + name + "\" could not be loaded");
    }
    // A buffer is stored even when it is -1, because a clip's index is its position in this list.
    buffers_.push_back(buffer);
    return clip;
}

void WebAudio::PlayOneShot(AudioClip clip, float volume) {
    if (!clip.valid() || clip.index >= static_cast<int>(buffers_.size())) return;
    ++played_;
    const int buffer = buffers_[static_cast<std::size_t>(clip.index)];
    // A buffer is 0 or more only if audio was open in Add, so open_ needs no test here.
    if (buffer < 0) return;
    plk_audio_play(buffer, volume >= 0 ? std::min(volume, 1.0f) : 0.0f);
}

void WebAudio::SetVolume(float volume) {
    // Clamps to 0..1; NaN fails the comparison and becomes 0. The value is kept even when audio is
    // closed, so Volume still reports it.
    volume_ = volume >= 0 ? std::min(volume, 1.0f) : 0.0f;
    if (open_) plk_audio_volume(volume_);
}

bool WebAudio::Running() const {
    return open_ && plk_audio_running() != 0;
}

}  // namespace platform
