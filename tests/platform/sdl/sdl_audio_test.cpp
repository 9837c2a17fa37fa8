#include "platform/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/media/SoundSynth.h"
#include "tests/platform/media/LogListener.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace platform {
namespace {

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
    for (int i = 0; i < SdlAudio::kChannels + 4; ++i)
        audio.PlayOneShot(clip, 1.0f);
    EXPECT_EQ(audio.PlayingNow(), SdlAudio::kChannels);
    EXPECT_EQ(audio.PlayedCount(), SdlAudio::kChannels + 4);
}

TEST(SdlAudio, WithoutADeviceItWarnsAndStaysSilentButCounts) {
    test::UseHeadlessSdl();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    test::LogListener log;
    SdlAudio audio;
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "silent"));
    const AudioClip clip = audio.Add("click", SoundSynth().Click());
    EXPECT_TRUE(clip.valid());
    audio.PlayOneShot(clip, 1.0f);
    audio.PlayOneShot(AudioClip{}, 1.0f);
    audio.PlayOneShot(AudioClip{3}, 1.0f);
    EXPECT_EQ(audio.PlayedCount(), 1);
    EXPECT_EQ(audio.PlayingNow(), 0);
}

TEST(SdlAudio, AnEmptyClipIsKeptButPlaysNothing) {
    test::UseHeadlessSdl();
    SdlAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    const AudioClip empty = audio.Add("empty", Samples{});
    const AudioClip real = audio.Add("game_over", SoundSynth().GameOver());
    EXPECT_EQ(real.index, empty.index + 1);
    audio.PlayOneShot(empty, 1.0f);
    EXPECT_EQ(audio.PlayingNow(), 0);
    audio.PlayOneShot(real, 1.0f);
    EXPECT_EQ(audio.PlayingNow(), 1);
}

}  // namespace
}  // namespace platform
