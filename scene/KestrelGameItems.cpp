/*
 * Passes each item request to whichever instance is registered at the time of the call, keeping no
 * pointer of its own.
 */
#include "scene/KestrelGameItems.h"

#include "items/ItemBlock1x1.h"
#include "items/ItemController.h"
#include "platform/scene/GameObject.h"

namespace plinkora {

void KestrelGameItems::ResetItem() {
    if (ItemController* items = ItemController::ItemControllerIns.get()) items->ResetItem();
}

bool KestrelGameItems::CheckPositionCanUseItem(platform::Vec3 vtBlock) {
    ItemBlock1x1* item = ItemBlock1x1::Block1x1ItemIns.get();
    // With no button registered, no position accepts a piece, and SingleCellButtonPosition gives
    // the zero vector.
    return item && item->CheckPositionCanUseItem(vtBlock);
}

platform::Vec3 KestrelGameItems::SingleCellButtonPosition() const {
    const ItemBlock1x1* item = ItemBlock1x1::Block1x1ItemIns.get();
    return item ? item->gameObject().position() : platform::Vec3{};
}

}  // namespace plinkora
