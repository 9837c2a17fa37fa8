#pragma once

#include "gameplay/GameItems.h"

namespace plinkora {

// The game's items in the main scene: the item stock resets, the single-cell button takes
// released pieces; both read through their registered instances. SceneBindings binds one.
class KestrelGameItems : public GameItems {
public:
    void ResetItem() override;
    bool CheckPositionCanUseItem(platform::Vec3 vtBlock) override;
    platform::Vec3 SingleCellButtonPosition() const override;
};

}  // namespace plinkora
