#pragma once

#include "platform/scene/Cloneable.h"

namespace plinkora {

// The change-pieces item (item 0), on its button next to the button's ItemInit: after a
// rewarded video watched to the end, the easier generator deals new letters into the slots
// still holding a piece, and the button is used up for the rest of the game.
class ItemChangeBlock : public platform::Cloneable<ItemChangeBlock> {
public:
    void Item3();
    void ChangeBlock();
    void OnVideoFailed();
    void WatchVideoReward();
};

}  // namespace plinkora
