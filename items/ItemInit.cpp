/*
 * Draws one item's button from the count ItemController stores under its number. The count is read
 * anew on each refresh and not cached here, so a refresh must follow the change of stock. Parts
 * left unset are skipped.
 */
#include "items/ItemInit.h"

#include <string>

#include "items/ItemController.h"
#include "platform/Tweens.h"

namespace plinkora {

void ItemInit::RemapReferences(const platform::CloneMap& map) {
    map.Remap(txNumber);
    map.Remap(ImVideo);
    map.Remap(buttonItem);
    map.Remap(imageUsed);
}

void ItemInit::ShowBadge(bool shown) {
    if (ImVideo) ImVideo->gameObject().SetActive(shown);
}

void ItemInit::initItem() {
    const int count = ItemController::GetItemNumber(number);
    // A count of 2 shows "2" on an enabled button; 0 or a negative count shows no text, disables
    // it and lays the overlay over it.
    const bool usable = count >= 1;
    if (txNumber) txNumber->text = usable ? std::to_string(count) : "";
    ShowBadge(usable);
    if (buttonItem) buttonItem->interactable = usable;
    if (imageUsed) imageUsed->SetActive(!usable);
}

void ItemInit::OnButton() {
    const int count = ItemController::GetItemNumber(number);
    if (count >= 1) {
        if (txNumber) txNumber->text = std::to_string(count);
        ShowBadge(false);
        return;
    }
    if (txNumber) txNumber->text = "";
    ShowBadge(true);
    if (ImVideo) platform::DoScale(ImVideo->gameObject(), 1.0f, 0.1f);
}

// Shuts the button whatever the stored count; initItem can open it again.
void ItemInit::UseItem() {
    ItemController::SetItemNumber(number, 0);
    if (buttonItem) buttonItem->interactable = false;
    ShowBadge(false);
    if (imageUsed) imageUsed->SetActive(true);
}

}  // namespace plinkora
