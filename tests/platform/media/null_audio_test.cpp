/*
 * Checks the record NullAudio keeps of the plays it is asked for. Add hands out a clip, and
 * PlayOneShot with that clip updates the total, the clip's own count, the last clip and the last
 * volume. Empty samples are enough, as the counts do not depend on sound data.
 */
#include "platform/media/NullAudio.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

TEST(NullAudio, CountsOneShotsPerClipAndInTotal) {
    NullAudio audio;
    const AudioClip put = audio.Add("put", Samples{});
    const AudioClip eat = audio.Add("eat", Samples{});
    EXPECT_NE(put, eat);
    audio.PlayOneShot(put, 1);
    audio.PlayOneShot(eat, 1);
    audio.PlayOneShot(put, 0.3f);
    EXPECT_EQ(audio.PlayedCount(), 3);
    EXPECT_EQ(audio.PlayedCount(put), 2);
    EXPECT_EQ(audio.PlayedCount(eat), 1);
    EXPECT_EQ(audio.LastPlayed(), put);
    EXPECT_FLOAT_EQ(audio.LastVolume(), 0.3f);
    EXPECT_EQ(audio.Find("eat"), eat);
    EXPECT_FALSE(audio.Find("boom").valid());
}

TEST(NullAudio, IgnoresClipsItNeverGaveOut) {
    NullAudio audio;
    const AudioClip only = audio.Add("click", Samples{});
    audio.PlayOneShot(AudioClip{}, 1);
    // Only one clip has been added, so 5 is a handle that was never given out; it must leave the
    // counts and the last clip untouched.
    audio.PlayOneShot(AudioClip{5}, 1);
    EXPECT_EQ(audio.PlayedCount(), 0);
    EXPECT_EQ(audio.PlayedCount(AudioClip{5}), 0);
    EXPECT_FALSE(audio.LastPlayed().valid());
    audio.PlayOneShot(only, 1);
    EXPECT_EQ(audio.PlayedCount(), 1);
}

TEST(NullAudio, KeepsVolumesWithinZeroToOne) {
    NullAudio audio;
    const AudioClip clip = audio.Add("item", Samples{});
    // NaN compares false with both bounds, so a plain clamp would let it through; here it has to
    // end as 0, as -1 does.
    const struct {
        float asked;
        float kept;
    } cases[] = {{-1, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1}, {7, 1}, {std::nanf(""), 0}};
    EXPECT_FLOAT_EQ(audio.Volume(), 1.0f);
    for (const auto& c : cases) {
        audio.PlayOneShot(clip, c.asked);
        EXPECT_FLOAT_EQ(audio.LastVolume(), c.kept) << c.asked;
        audio.SetVolume(c.asked);
        EXPECT_FLOAT_EQ(audio.Volume(), c.kept) << c.asked;
    }
}

}  // namespace
}  // namespace platform
