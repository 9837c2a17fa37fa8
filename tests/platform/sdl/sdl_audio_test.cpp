/*
 * Runs the SDL_mixer back end on the dummy audio driver and checks channels, counts, volume and
 * odd clips. Most tests only ask the back end what it is playing and has played. The volume test
 * listens to the final mix through a callback, which hands the peak and a count of mixes to the
 * test thread through two atomics.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/media/SoundSynth.h"
#include "tests/platform/media/LogListener.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace platform {
namespace {

// What the mixer hands the device after mixing: the loudest sample since the last reset.
std::atomic<int> mixedPeak{0};
// Counts callback runs, so that a test can wait for fresh buffers instead of guessing a delay.
std::atomic<int> mixes{0};

// Called on the mixer's audio thread. The length is in bytes and a sample takes two, hence len /
// 2. Samples are widened to int first, so that the magnitude of -32768 fits.
void SDLCALL ListenToTheMix(void*, Uint8* stream, int len) {
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    int peak = 0;
    for (int i = 0; i < len / 2; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    if (peak > mixedPeak) mixedPeak = peak;
    ++mixes;
}

// Waits (bounded in real time) until the mixer has run n more times.
void WaitForMixes(int n) {
    // The target is relative to the count at the time of the call; the deadline keeps a stalled
    // device from hanging the test.
    const int until = mixes + n;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixes < until && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST(SdlAudio, PlaysOverlappingOneShotsOnSeparateChannels) {
    test::UseHeadlessSdl();
    SdlAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    const auto clips = SoundSynth().AddAll(audio);
    audio.PlayOneShot(clips.at("game_over"), 1.0f);
    audio.PlayOneShot(clips.at("boom"), 0.5f);
    EXPECT_EQ(audio.PlayingNow(), 2);
    EXPECT_EQ(audio.PlayedCount(), 2);
}

TEST(SdlAudio, MoreOneShotsThanChannelsTakeOverTheOldest) {
    test::UseHeadlessSdl();
    SdlAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    const AudioClip clip = audio.Add("game_over", SoundSynth().GameOver());
    // Four plays more than there are channels: each still counts as played, but no more than
    // kChannels sound at once.
    for (int i = 0; i < SdlAudio::kChannels + 4; ++i)
        audio.PlayOneShot(clip, 1.0f);
    EXPECT_EQ(audio.PlayingNow(), SdlAudio::kChannels);
    EXPECT_EQ(audio.PlayedCount(), SdlAudio::kChannels + 4);
}

TEST(SdlAudio, WithoutADeviceItWarnsAndStaysSilentButCounts) {
    test::UseHeadlessSdl();
    // Replaces the dummy driver chosen just above, and has to happen before SdlAudio opens the
    // device.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    test::LogListener log;
    SdlAudio audio;
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "silent"));
    const AudioClip clip = audio.Add("click", SoundSynth().Click());
    EXPECT_TRUE(clip.valid());
    // Of these three plays only this one counts: the next clip is invalid, and index 3 was never
    // added.
    audio.PlayOneShot(clip, 1.0f);
    audio.PlayOneShot(AudioClip{}, 1.0f);
    audio.PlayOneShot(AudioClip{3}, 1.0f);
    EXPECT_EQ(audio.PlayedCount(), 1);
    EXPECT_EQ(audio.PlayingNow(), 0);
    // The volume is kept for whoever asks, though nothing is heard.
    audio.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.Volume(), 0.5f);
}

// The player's volume scales what reaches the device, a sound already playing included.
TEST(SdlAudio, TheVolumeScalesTheMixAndFollowsAtOnce) {
    test::UseHeadlessSdl();
    SdlAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    Samples tone;
    // Long enough to keep sounding through all four measurements; the check on PlayingNow further
    // down confirms it.
    tone.data.resize(static_cast<std::size_t>(tone.rate) * 4);
    // A square wave that changes sign every 50 samples. Its magnitude is 16000 throughout, so the
    // peak of any stretch depends on the volume alone.
    for (std::size_t i = 0; i < tone.data.size(); ++i)
        tone.data[i] = (i / 50) % 2 == 0 ? 16000 : -16000;
    const AudioClip clip = audio.Add("tone", tone);
    Mix_SetPostMix(ListenToTheMix, nullptr);
    const auto peakAt = [&](float volume) {
        audio.SetVolume(volume);
        // Lets buffers mixed around the change of volume pass first. Only then is the peak reset
        // and measured over three more mixes.
        WaitForMixes(3);
        mixedPeak = 0;
        WaitForMixes(3);
        return mixedPeak.load();
    };
    audio.PlayOneShot(clip, 1.0f);
    const int full = peakAt(1.0f);
    const int quarter = peakAt(0.25f);
    const int half = peakAt(0.5f);
    const int silent = peakAt(0.0f);
    Mix_SetPostMix(nullptr, nullptr);
    ASSERT_EQ(audio.PlayingNow(), 1) << "one sound all along";
    EXPECT_NEAR(full, 16000, 200);
    EXPECT_NEAR(quarter, full / 4, 200);
    EXPECT_NEAR(half, full / 2, 200);
    EXPECT_EQ(silent, 0);
    EXPECT_FLOAT_EQ(audio.Volume(), 0.0f);
    // Passing -1 asks for the master volume without changing it.
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
}

TEST(SdlAudio, AnEmptyClipIsKeptButPlaysNothing) {
    test::UseHeadlessSdl();
    SdlAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    const AudioClip empty = audio.Add("empty", Samples{});
    const AudioClip real = audio.Add("game_over", SoundSynth().GameOver());
    // The empty clip takes up an index like any other, so the numbering of later clips does not
    // shift.
    EXPECT_EQ(real.index, empty.index + 1);
    audio.PlayOneShot(empty, 1.0f);
    EXPECT_EQ(audio.PlayingNow(), 0);
    audio.PlayOneShot(real, 1.0f);
    EXPECT_EQ(audio.PlayingNow(), 1);
}

}  // namespace
}  // namespace platform
