/*
 * Draws one item's button from its stored count. initItem and UseItem set the enabled state first
 * and then call ShowCount, which reads that state to decide on the badge. OnButton runs ShowCount
 * alone.
 */
#include "items/ItemInit.h"

#include <string>

#include "items/ItemController.h"
#include "platform/motion/Tweens.h"

namespace plinkora {

void ItemInit::RemapReferences(const platform::CloneMap& map) {
    map.Remap(txNumber);
    map.Remap(ImVideo);
    map.Remap(buttonItem);
    map.Remap(imageUsed);
}

bool ItemInit::NeedsVideo(int count) const {
    switch (number) {
        case 0:
            return true;
        case 1:
            return count <= 0;
        default:
            return false;
    }
}

void ItemInit::ShowCount() {
    const int count = ItemController::GetItemNumber(number);
    if (txNumber) txNumber->text = count >= 1 ? std::to_string(count) : "";
    if (!ImVideo) return;
    const bool usable = !buttonItem || buttonItem->interactable;
    // A disabled button shows no badge, even for item 0, whose NeedsVideo is true at every count.
    const bool video = usable && NeedsVideo(count);
    platform::GameObject& badge = ImVideo->gameObject();
    // Only a hidden badge is animated, so refreshing one already shown does not replay the pop.
    if (video && !badge.activeSelf()) {
        // The badge pops in when a use turns into a video.
        badge.SetLocalScale(0.0f);
        platform::DoScale(badge, 1.0f, 0.1f);
    }
    badge.SetActive(video);
}

void ItemInit::initItem() {
    const bool usable = ItemController::GetItemNumber(number) >= 1;
    if (buttonItem) buttonItem->interactable = usable;
    if (imageUsed) imageUsed->SetActive(!usable);
    ShowCount();
}

void ItemInit::OnButton() {
    ShowCount();
}

void ItemInit::UseItem() {
    // Adding 0 leaves the count as it is; ChangeBlock has already spent the use through
    // ItemController.
    ItemController::SetItemNumber(number, 0);
    if (buttonItem) buttonItem->interactable = false;
    if (imageUsed) imageUsed->SetActive(true);
    ShowCount();
}

}  // namespace plinkora
