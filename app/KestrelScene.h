#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/Audio.h"

namespace platform {
class PictureBook;
}

namespace plinkora {

// The main scene: the game (score area, pause button, board in its frame, three-slot tray,
// floating score text, input blocker, pause and game-over panels, sound) under the home
// overlay. Built as data: tables of positions, sizes, colours and which control calls what.
class KestrelScene {
public:
    static constexpr const char* kName = "Kestrel";

    // The clips of the sound effects by name ("click", "put", "eat", ...), as the synthesiser
    // added them to the audio back end.
    using Clips = std::map<std::string, platform::AudioClip, std::less<>>;

    // Adds the pictures this scene draws beyond the platform's set (the crown by the best
    // score); call before the book is uploaded.
    static void AddPictures(platform::PictureBook& book);

    // Registers the builder for a board of boardSize (8 or 10); with a deal seed the
    // engine deals the same triples on every run. The book must outlive the scene.
    static void Register(int boardSize, const platform::PictureBook& book, const Clips& clips,
                         std::optional<std::uint64_t> dealSeed = std::nullopt);
};

}  // namespace plinkora
