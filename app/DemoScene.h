#pragma once

namespace platform {
class PictureBook;
}

namespace plinkora {

// The main scene `plinkora` opens on until the game takes its place: the day background,
// the board frame and an N×N grid of cells laid out by FixedObject, some of them lighting
// up in turn, under the title.
class DemoScene {
public:
    static constexpr const char* kName = "Kestrel";

    // Registers the scene's builder for a board of boardSize (8 or 10), drawing with the
    // book's pictures (a picture the book lacks draws as a plain rectangle).
    static void Register(int boardSize, const platform::PictureBook& book);
};

}  // namespace plinkora
