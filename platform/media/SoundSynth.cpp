/*
 * Computes short sound effects as 16-bit samples, with no input but the sample rate. Each effect
 * method makes a silent track of doubles, mixes notes and filtered noise into it by addition, and
 * ends with Finish, which fades, scales and rounds the sum. Layers may therefore exceed 1 while
 * they are mixed, as only their relative levels matter before Finish. AddAll synthesises the whole
 * set through All, hands it to the audio back end and returns the clips by name.
 */
#include "platform/media/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace platform {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

// One sine of a note. Its own decay multiplies the note's envelope, so it can only make this
// partial die sooner than the rest.
struct Partial {
    double ratio = 1;  // frequency as a multiple of the note's
    double amp = 1;
    double decay = 0;  // extra exponential decay in seconds; 0 for none
};

// Attack, then an exponential fall from 1 towards the sustain level, and a release that
// fades the end of the note to silence.
struct Envelope {
    // The attack and release may be 0, as their divisions are then never reached, but the decay
    // must be above 0. The two branches of At meet at level 1 when t equals the attack, so there
    // is no jump and no click. With the default attack of 0.002, t = 0.001 gives 0.5.
    double attack = 0.002;
    double decay = 0.1;
    double sustain = 0;
    double release = 0.03;

    double At(double t, double length) const {
        if (t < 0 || t >= length) return 0;
        double level = t < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack)
                                  : sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
        const double left = length - t;
        // The release multiplies whatever level is left, so a note with a high sustain still
        // reaches silence at its end.
        if (left < release) level *= 0.5 - 0.5 * std::cos(std::numbers::pi * left / release);
        return level;
    }
};

// The effects fill this with designated initialisers, which must follow the order of the fields
// here. Both frequencies must be above 0, because the glide takes their ratio to a power.
struct Note {
    double start = 0;   // seconds
    double length = 0;  // seconds
    double from = 440;  // Hz at the start, gliding exponentially to `to`
    double to = 440;
    double amp = 1;
    Envelope env;
    std::vector<Partial> partials{{1, 1, 0}};
    double vibratoHz = 0;
    double vibratoDepth = 0;  // fraction of the frequency
};

// Deterministic white noise, so every start-up makes the same sounds.
class Noise {
public:
    // A xorshift step: a state of 0 would stay 0, so the seed must be non-zero. The top 53 bits
    // fit a double exactly; divided by 2^53 and stretched they give values from -1 up to, but not
    // including, 1.
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 53) * 2 - 1;
    }

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

class Track {
public:
    // Rounded to whole samples: 0.06 s at 44100 Hz is 2646 samples.
    Track(int rate, double seconds)
        : rate_(rate), data_(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0) {}

    int rate() const { return rate_; }
    std::size_t size() const { return data_.size(); }
    double& operator[](std::size_t i) { return data_[i]; }

    // Mixes the note over what the track already holds. Anything beyond the end of the track is
    // dropped, so an effect must make its track long enough for its last note.
    void Add(const Note& n) {
        const auto first = static_cast<std::size_t>(std::max(0.0, n.start * rate_));
        const auto count = static_cast<std::size_t>(n.length * rate_);
        // Each partial sums up its own phase sample by sample. The frequency changes during the
        // note, and sin(tau * f * t) with a moving f would give the wrong pitch and jumps in the
        // wave.
        std::vector<double> phase(n.partials.size(), 0.0);
        for (std::size_t k = 0; k < count && first + k < data_.size(); ++k) {
            const double t = static_cast<double>(k) / rate_;
            // Equal times give equal pitch ratios, so halfway through the note the pitch is the
            // geometric mean: 2200 to 1500 Hz passes about 1817 Hz.
            double f = n.from * std::pow(n.to / n.from, t / n.length);
            if (n.vibratoHz > 0) f *= 1 + n.vibratoDepth * std::sin(kTau * n.vibratoHz * t);
            double v = 0;
            for (std::size_t p = 0; p < n.partials.size(); ++p) {
                const Partial& part = n.partials[p];
                phase[p] += kTau * f * part.ratio / rate_;
                double a = part.amp;
                // After `decay` seconds the partial is down to about 37 percent. The test also
                // keeps the 0 that means no decay out of the division.
                if (part.decay > 0) a *= std::exp(-t / part.decay);
                v += a * std::sin(phase[p]);
            }
            data_[first + k] += n.amp * n.env.At(t, n.length) * v;
        }
    }

    // Noise through a one-pole low-pass whose cutoff glides from `fromHz` to `toHz`;
    // `highPass` keeps what the filter removes instead.
    void AddNoise(double start, double length, double fromHz, double toHz, double amp,
                  const Envelope& env, bool highPass = false) {
        // A fresh generator per call, so a burst doesn't depend on which effects were made before
        // it.
        Noise noise;
        double low = 0;
        // A negative start is not clamped here as it is in Add, so callers pass 0 or more.
        const auto first = static_cast<std::size_t>(start * rate_);
        const auto count = static_cast<std::size_t>(length * rate_);
        for (std::size_t k = 0; k < count && first + k < data_.size(); ++k) {
            const double t = static_cast<double>(k) / rate_;
            const double cutoff = fromHz * std::pow(toHz / fromHz, t / length);
            // The share of the gap to the input that the filter closes per sample: 3000 Hz at
            // 44100 Hz gives about 0.35. For a positive cutoff it stays between 0 and 1, which
            // keeps the filter stable.
            const double a = 1 - std::exp(-kTau * cutoff / rate_);
            const double x = noise.Next();
            low += a * (x - low);
            const double v = highPass ? x - low : low;
            data_[first + k] += amp * env.At(t, length) * v;
        }
    }

    // Short fades at both ends, peak normalised to `peakDb` dBFS, then 16-bit samples.
    Samples Finish(double peakDb) {
        // At 44100 Hz the fades take 88 samples at the start and 441 at the end. The loops stop at
        // the track's length, so a shorter track is faded without running past it.
        const std::size_t in = static_cast<std::size_t>(0.002 * rate_);
        const std::size_t out = static_cast<std::size_t>(0.010 * rate_);
        const std::size_t n = data_.size();
        for (std::size_t i = 0; i < std::min(in, n); ++i) {
            data_[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / in);
        }
        for (std::size_t i = 0; i < std::min(out, n); ++i) {
            data_[n - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / out);
        }
        // Measured after the fades, since they may have lowered the loudest sample.
        double peak = 0;
        for (double v : data_)
            peak = std::max(peak, std::fabs(v));
        // A silent track gets gain 0 instead of a division by 0. At -6 dB the loudest sample comes
        // out near 16422.
        const double gain = peak > 0 ? std::pow(10.0, peakDb / 20.0) * 32767.0 / peak : 0.0;
        Samples s;
        s.rate = rate_;
        s.data.reserve(n);
        for (double v : data_) {
            const long q = std::lround(v * gain);
            s.data.push_back(static_cast<short>(std::clamp(q, -32767l, 32767l)));
        }
        return s;
    }

private:
    int rate_;
    std::vector<double> data_;
};

}  // namespace

Samples SoundSynth::Click() const {
    Track t(rate_, 0.06);
    // The upper partial dies within a few milliseconds, so the tick starts bright and ends as a
    // plain falling tone.
    Note tick{.start = 0,
              .length = 0.06,
              .from = 2200,
              .to = 1500,
              .amp = 1,
              .env = {.attack = 0.0008, .decay = 0.010, .sustain = 0, .release = 0.01},
              .partials = {{1, 1, 0}, {2.3, 0.35, 0.006}}};
    t.Add(tick);
    t.AddNoise(0, 0.008, 3000, 3000, 0.6, {.attack = 0.0005, .decay = 0.002, .release = 0.002},
               true);
    return t.Finish(-9);
}

Samples SoundSynth::Put() const {
    Track t(rate_, 0.18);
    // A low body that sags in pitch, with the inharmonic overtones of a struck wooden bar.
    t.Add({.start = 0,
           .length = 0.18,
           .from = 190,
           .to = 105,
           .amp = 1,
           .env = {.attack = 0.002, .decay = 0.05, .sustain = 0, .release = 0.03},
           .partials = {{1, 1, 0}, {2.76, 0.3, 0.02}, {5.4, 0.1, 0.01}}});
    // Noise covers only the first 30 ms, as the knock of the contact; the body rings on alone.
    t.AddNoise(0, 0.03, 900, 500, 0.5, {.attack = 0.001, .decay = 0.008, .release = 0.01});
    return t.Finish(-4);
}

Samples SoundSynth::Eat() const {
    Track t(rate_, 0.40);
    const std::vector<Partial> bell{
        {1, 1, 0}, {2, 0.35, 0.12}, {3.01, 0.15, 0.06}, {4.2, 0.08, 0.04}};
    const double notes[] = {1046.5, 1318.5, 1568.0};
    const double amps[] = {0.7, 0.8, 1.0};
    for (int i = 0; i < 3; ++i) {
        // The notes start 60 ms apart and overlap. The last runs from 0.12 to 0.40 s, exactly the
        // end of the track, so a longer note or gap needs a longer track too.
        t.Add({.start = 0.06 * i,
               .length = 0.28,
               .from = notes[i],
               .to = notes[i] * 1.01,
               .amp = amps[i],
               .env = {.attack = 0.002, .decay = 0.09, .sustain = 0, .release = 0.05},
               .partials = bell});
    }
    return t.Finish(-6);
}

Samples SoundSynth::SetBlock() const {
    Track t(rate_, 0.34);
    // Odd harmonics at 1/n² have the strengths found in a triangle wave, hence the soft tone.
    const std::vector<Partial> soft{{1, 1, 0}, {3, 1.0 / 9, 0}, {5, 1.0 / 25, 0}};
    const double notes[] = {523.3, 659.3, 784.0, 1046.5};
    for (int i = 0; i < 4; ++i) {
        t.Add({.start = 0.045 * i,
               .length = 0.2,
               .from = notes[i],
               .to = notes[i],
               .amp = 0.6,
               .env = {.attack = 0.004, .decay = 0.07, .sustain = 0, .release = 0.05},
               .partials = soft});
    }
    // The whoosh: noise whose brightness rises while it swells and fades.
    t.AddNoise(0, 0.32, 500, 4000, 0.9,
               {.attack = 0.14, .decay = 0.08, .sustain = 0, .release = 0.1});
    return t.Finish(-7);
}

Samples SoundSynth::GameOver() const {
    Track t(rate_, 0.60);
    const std::vector<Partial> warm{{1, 1, 0}, {2, 0.25, 0}, {3, 0.15, 0}, {4, 0.06, 0}};
    // E, C, A: the A minor triad falling, the last note sagging and wavering.
    t.Add({.start = 0,
           .length = 0.16,
           .from = 659.3,
           .to = 659.3,
           .amp = 0.8,
           .env = {.attack = 0.01, .decay = 0.08, .sustain = 0.55, .release = 0.05},
           .partials = warm});
    // Starts 10 ms before the first note ends, so the release of one covers the attack of the next
    // and no gap is heard.
    t.Add({.start = 0.15,
           .length = 0.16,
           .from = 523.3,
           .to = 523.3,
           .amp = 0.8,
           .env = {.attack = 0.01, .decay = 0.08, .sustain = 0.55, .release = 0.05},
           .partials = warm});
    // The sag to 428 Hz is about half a semitone, and the vibrato moves the pitch by 0.4 percent,
    // less than 2 Hz either way.
    t.Add({.start = 0.30,
           .length = 0.30,
           .from = 440,
           .to = 428,
           .amp = 1,
           .env = {.attack = 0.01, .decay = 0.1, .sustain = 0.55, .release = 0.12},
           .partials = warm,
           .vibratoHz = 5.5,
           .vibratoDepth = 0.004});
    return t.Finish(-5);
}

Samples SoundSynth::Item() const {
    Track t(rate_, 0.45);
    t.Add({.start = 0,
           .length = 0.35,
           .from = 500,
           .to = 2600,
           .amp = 0.6,
           .env = {.attack = 0.03, .decay = 0.2, .sustain = 0.3, .release = 0.08},
           .partials = {{1, 1, 0}, {2, 0.2, 0}}});
    // Sparkles: short high pings climbing over the sweep.
    for (int i = 0; i < 6; ++i) {
        // Each ping is 16 percent higher than the one before, from 2400 Hz up to about 5041 Hz.
        const double f = 2400 * std::pow(1.16, i);
        t.Add({.start = 0.05 + 0.06 * i,
               .length = 0.09,
               .from = f,
               .to = f,
               .amp = 0.35,
               .env = {.attack = 0.001, .decay = 0.025, .sustain = 0, .release = 0.02}});
    }
    return t.Finish(-6);
}

Samples SoundSynth::Boom() const {
    Track t(rate_, 0.60);
    // The levels above 1 are meant for the tanh below, which flattens peaks: an input of 1 becomes
    // 0.89 and an input of 2 only 0.99. The curve must see both layers summed, and run before
    // Finish sets the final peak.
    t.AddNoise(0, 0.60, 2600, 180, 2.2,
               {.attack = 0.003, .decay = 0.14, .sustain = 0, .release = 0.1});
    t.Add({.start = 0,
           .length = 0.55,
           .from = 95,
           .to = 38,
           .amp = 1.1,
           .env = {.attack = 0.002, .decay = 0.13, .sustain = 0, .release = 0.08},
           .partials = {{1, 1, 0}, {2, 0.2, 0.05}}});
    // A soft saturation gives the burst body without a hard edge.
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = std::tanh(1.4 * t[i]);
    return t.Finish(-3.5);
}

Samples SoundSynth::Pieces() const {
    Track t(rate_, 0.32);
    // Here the fundamental decays as well. With the envelope's 0.1 s, its 0.12 s makes a fall of
    // about 55 ms, and the highest partial falls in about 17 ms.
    const std::vector<Partial> pluck{{1, 1, 0.12}, {2, 0.5, 0.05}, {3, 0.3, 0.03}, {4, 0.15, 0.02}};
    const double notes[] = {784.0, 987.8, 1174.7};
    for (int i = 0; i < 3; ++i) {
        t.Add({.start = 0.07 * i,
               .length = 0.18,
               .from = notes[i],
               .to = notes[i],
               .amp = 0.8,
               .env = {.attack = 0.0015, .decay = 0.1, .sustain = 0, .release = 0.03},
               .partials = pluck});
    }
    return t.Finish(-6);
}

std::vector<SoundSynth::Effect> SoundSynth::All() const {
    return {
        {"click", Click()},        {"put", Put()},   {"eat", Eat()},   {"set_block", SetBlock()},
        {"game_over", GameOver()}, {"item", Item()}, {"boom", Boom()}, {"pieces", Pieces()}};
}

std::map<std::string, AudioClip, std::less<>> SoundSynth::AddAll(Audio& audio) const {
    std::map<std::string, AudioClip, std::less<>> clips;
    for (Effect& e : All()) {
        // The name is still needed for Add, so it is moved into the map only afterwards.
        const AudioClip clip = audio.Add(e.name, std::move(e.samples));
        clips.emplace(std::move(e.name), clip);
    }
    return clips;
}

}  // namespace platform
