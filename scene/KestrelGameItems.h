#pragma once

#include "gameplay/GameItems.h"

namespace plinkora {

// The game's items in the main scene: the item stock resets, the single-cell button takes
// released pieces; both read through their registered instances.
class KestrelGameItems : public GameItems {
public:
    void ResetItem() override;
    bool CheckPositionCanUseItem(platform::Vec3 vtBlock) override;
    platform::Vec3 SingleCellButtonPosition() const override;

    // Binds the one instance as the game's items.
    static void Bind();
};

}  // namespace plinkora
