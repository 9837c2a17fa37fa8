#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound/Audio.h"

namespace platform {

// The game's sound effects, synthesised at start-up so nothing has to be shipped or
// downloaded. Each is short (50-600 ms), shaped by envelopes that start and end at
// silence, and normalised to a peak at or below -3 dBFS:
//   "click"      short bright tick (buttons)
//   "put"        soft woody thump (a piece lands)
//   "eat"        bright rising chime (cells clear)
//   "set_block"  quick soft arpeggio over a whoosh (board intro)
//   "game_over"  descending minor phrase
//   "item"       sparkly up-sweep (a power-up is used)
//   "boom"       filtered noise burst over a low thump
//   "pieces"     light triple pluck
class SoundSynth {
public:
    struct Effect {
        std::string name;
        Samples samples;
    };

    explicit SoundSynth(int rate = 44100) : rate_(rate > 0 ? rate : 44100) {}

    Samples Click() const;
    Samples Put() const;
    Samples Eat() const;
    Samples SetBlock() const;
    Samples GameOver() const;
    Samples Item() const;
    Samples Boom() const;
    Samples Pieces() const;

    // Every effect under its name, in the order listed above.
    std::vector<Effect> All() const;

    // Adds every effect to the audio back end; the clips by effect name.
    std::map<std::string, AudioClip, std::less<>> AddAll(Audio& audio) const;

private:
    int rate_;
};

}  // namespace platform
