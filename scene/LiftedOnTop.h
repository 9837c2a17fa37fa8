#pragma once

#include "platform/scene/Cloneable.h"

namespace plinkora {

// On a tray piece: while the piece is held (dragged, or lifted by keys), it is drawn over
// everything, the item row and the advert banner included, so the player sees where it goes.
class LiftedOnTop : public platform::Cloneable<LiftedOnTop> {
public:
    void Update() override;
    void OnDisable() override;
};

}  // namespace plinkora
