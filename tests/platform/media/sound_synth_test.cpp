/*
 * Measures the synthesised effects as raw samples: length, peak, loudness, silence at both ends
 * and a coarse spectrum. Spectrum and Similarity together tell whether two effects sound alike,
 * and the last test hands the effects to a NullAudio back end and finds them again by name.
 */
#include "platform/media/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/media/NullAudio.h"

namespace platform {
namespace {

constexpr int kFullScale = 32767;
// -3 dBFS.
const int kPeakLimit = static_cast<int>(kFullScale * std::pow(10.0, -3.0 / 20.0));

double Seconds(const Samples& s) {
    return static_cast<double>(s.data.size()) / s.rate;
}

int Peak(const Samples& s) {
    int peak = 0;
    // Widened to int first, so that -32768 has a magnitude, which a short could not hold.
    for (short v : s.data)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

double Rms(const Samples& s) {
    double sum = 0;
    for (short v : s.data)
        sum += double(v) * v;
    // The divisor is at least 1, so an effect without samples gives 0 instead of dividing by zero.
    return std::sqrt(sum / std::max<std::size_t>(s.data.size(), 1));
}

// Energy at log-spaced frequencies from 60 Hz to 8 kHz (Goertzel), normalised to length 1:
// a rough spectrum that tells a thump from a chime.
std::vector<double> Spectrum(const Samples& s) {
    std::vector<double> bands;
    double norm = 0;
    for (int k = 0; k < 28; ++k) {
        // 28 steps with an equal ratio of about 1.2 between neighbours: k = 0 gives 60 Hz and k =
        // 27 gives 8000 Hz.
        const double f = 60 * std::pow(8000.0 / 60, k / 27.0);
        const double w = 2 * std::cos(2 * std::numbers::pi * f / s.rate);
        double s1 = 0, s2 = 0;
        for (short v : s.data) {
            const double s0 = v + w * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - w * s1 * s2;
        // Rounding can push a power that should be zero slightly below it, and its root would be
        // NaN.
        bands.push_back(std::sqrt(std::max(power, 0.0)));
        norm += power;
    }
    for (double& b : bands)
        b /= std::sqrt(norm);
    return bands;
}

// With both spectra at length 1, the dot product is the cosine of the angle between them: 1 for
// the same shape, near 0 for no shared bands. Both need the same number of bands.
double Similarity(const std::vector<double>& a, const std::vector<double>& b) {
    double dot = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        dot += a[i] * b[i];
    return dot;
}

TEST(SoundSynth, MakesTheEightEffectsInOrder) {
    const auto all = SoundSynth().All();
    std::vector<std::string> names;
    for (const auto& e : all)
        names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"click", "put", "eat", "set_block", "game_over",
                                               "item", "boom", "pieces"}));
}

TEST(SoundSynth, EveryEffectIsShortAudibleBelowFullScaleAndStartsAndEndsSilent) {
    for (const auto& e : SoundSynth().All()) {
        SCOPED_TRACE(e.name);
        const Samples& s = e.samples;
        EXPECT_EQ(s.rate, 44100);
        EXPECT_GE(Seconds(s), 0.05);
        EXPECT_LE(Seconds(s), 0.6);
        EXPECT_LE(Peak(s), kPeakLimit);
        EXPECT_GT(Peak(s), kFullScale / 4);  // louder than -12 dBFS at its peak
        EXPECT_GT(Rms(s), 600);
        // No click at either end: the first and last quarter millisecond stay near silence.
        const std::size_t edge = s.rate / 4000;
        for (std::size_t i = 0; i < edge; ++i) {
            EXPECT_LT(std::abs(s.data[i]), kFullScale / 20) << "sample " << i;
            EXPECT_LT(std::abs(s.data[s.data.size() - 1 - i]), kFullScale / 20)
                << "sample " << i << " from the end";
        }
        EXPECT_EQ(s.data.front(), 0);
        EXPECT_EQ(s.data.back(), 0);
    }
}

TEST(SoundSynth, EffectsAreClearlyDistinct) {
    const auto all = SoundSynth().All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Taking j below i visits each pair once and never compares an effect with itself.
        for (std::size_t j = 0; j < i; ++j) {
            const double lengthRatio = Seconds(all[i].samples) / Seconds(all[j].samples);
            const double similar = Similarity(Spectrum(all[i].samples), Spectrum(all[j].samples));
            // 0.8 is 1 / 1.25, so it makes no difference which of the two is the longer. Effects
            // of similar length must differ in spectrum instead.
            const bool differentLength = lengthRatio > 1.25 || lengthRatio < 0.8;
            EXPECT_TRUE(differentLength || similar < 0.8)
                << all[i].name << " and " << all[j].name << ": similarity " << similar
                << ", length ratio " << lengthRatio;
        }
    }
}

TEST(SoundSynth, SameSoundsOnEveryStart) {
    const auto a = SoundSynth().All();
    const auto b = SoundSynth().All();
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].samples.data, b[i].samples.data);
}

TEST(SoundSynth, FollowsTheRequestedSampleRate) {
    const Samples slow = SoundSynth(22050).Boom();
    const Samples fast = SoundSynth(44100).Boom();
    EXPECT_EQ(slow.rate, 22050);
    // Half the rate must mean half as many samples, not a sound of half or double the length.
    EXPECT_NEAR(Seconds(slow), Seconds(fast), 0.001);
    // A negative rate falls back to 44100.
    EXPECT_EQ(SoundSynth(-5).Click().rate, 44100);
}

TEST(SoundSynth, AddsEveryEffectToTheAudioBackEnd) {
    NullAudio audio;
    const auto clips = SoundSynth().AddAll(audio);
    ASSERT_EQ(clips.size(), 8u);
    for (const auto& [name, clip] : clips) {
        EXPECT_TRUE(clip.valid()) << name;
        // The name given to the back end leads to the same clip as the returned map.
        EXPECT_EQ(audio.Find(name), clip) << name;
    }
    audio.PlayOneShot(clips.at("boom"), 1.0f);
    EXPECT_EQ(audio.PlayedCount(audio.Find("boom")), 1);
}

}  // namespace
}  // namespace platform
