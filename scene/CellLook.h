#pragma once

#include "platform/widgets/Sprite.h"

namespace plinkora {

// How the piece cells look, a setting kept in the store ("CellLook"): plain colours, each
// colour with its own symbol, or the symbols on the palette for colour-blind players. Only
// the drawing changes; the cells keep their pictures, so saved games and replays are the same.
class CellLook {
public:
    static constexpr const char* kKey = "CellLook";
    enum Look { kPlain = 0, kSymbols = 1, kColourBlind = 2 };

    // The stored look (anything unknown is plain), drawn from now on.
    static Look Apply(const platform::PictureBook& book);
    // The next look in turn, stored and drawn.
    static Look Next(const platform::PictureBook& book);
    // The picture that shows a look on its settings button.
    static platform::Sprite Icon(const platform::PictureBook& book, Look look);
};

}  // namespace plinkora
