/*
 * Keeps the held flags, the indicator's tint and the piece's own pointer target in step; SetHold
 * always clears canHold and the highlight, so SetCanHold must be called again afterwards.
 */
#include "gameplay/PieceHoldController.h"

namespace plinkora {

void PieceHoldController::RemapReferences(const platform::CloneMap& map) {
    PieceController::RemapReferences(map);
    map.Remap(imageHold);
}

void PieceHoldController::SetHold(bool hold) {
    isHold = hold;
    if (imageHold) imageHold->color = colorNormal;
    if (auto* own = GetComponent<platform::Image>()) own->raycastTarget = hold;
    canHold = false;
}

void PieceHoldController::SetCanHold(bool can) {
    canHold = can;
    if (imageHold) imageHold->color = can ? colorHold : colorNormal;
}

}  // namespace plinkora
