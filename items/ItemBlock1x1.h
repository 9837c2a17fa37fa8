#pragma once

#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Math.h"

namespace plinkora {

// The single-cell item (item 2), on its button next to the button's ItemInit: a tray piece
// released on the button while a use is left turns into the one-cell piece ".".
class ItemBlock1x1 : public platform::Cloneable<ItemBlock1x1> {
public:
    static inline platform::Handle<ItemBlock1x1> Block1x1ItemIns;

    void Start() override;

    // True, spending one use, for a piece released strictly within 70 units of the button on
    // both axes while a use is left.
    bool CheckPositionCanUseItem(platform::Vec3 vtBlock);
    void OnWatchVideo();
    void WatchVideoReward();
};

}  // namespace plinkora
