#pragma once

#include "platform/scene/Math.h"

namespace plinkora {

// The power-up items as the game sees them: a new game gives every item its use back, and
// a tray piece released on the single-cell button may be turned into the one-cell piece.
// The items sit above the game; the scene assembly binds one implementation as
// platform::Bound<GameItems>. With none bound there are no items: nothing is reset and
// every release is an ordinary drop.
class GameItems {
public:
    virtual ~GameItems() = default;

    virtual void ResetItem() = 0;
    // Whether a piece released at world position vtBlock is taken by the single-cell item,
    // which then spends one use.
    virtual bool CheckPositionCanUseItem(platform::Vec3 vtBlock) = 0;
    // World position of the single-cell button, where a converted piece starts its way home.
    virtual platform::Vec3 SingleCellButtonPosition() const = 0;
};

}  // namespace plinkora
