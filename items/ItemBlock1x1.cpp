/*
 * Decides whether a piece released at a given point lands on this button and, if so, spends one
 * use, plays the item sound and has the ItemInit beside it run OnButton. The piece itself is not
 * touched here: the caller acts on the returned bool.
 */
#include "items/ItemBlock1x1.h"

#include "items/ItemController.h"
#include "items/ItemInit.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "shell_base/SoundController.h"

namespace plinkora {

namespace {

constexpr int kOneCell = 2;
constexpr float kReach = 70.0f;

}  // namespace

void ItemBlock1x1::Start() {
    if (!Block1x1ItemIns) Block1x1ItemIns = this;
}

bool ItemBlock1x1::CheckPositionCanUseItem(platform::Vec3 vtBlock) {
    const platform::Vec3 at = gameObject().position();
    // Both bounds are strict: a button at x = 100 takes 31 or 169 but not 30 or 170.
    const bool inside = at.x - kReach < vtBlock.x && vtBlock.x < at.x + kReach &&
                        at.y - kReach < vtBlock.y && vtBlock.y < at.y + kReach;
    if (!inside || ItemController::GetItemNumber(kOneCell) < 1) return false;
    ItemController::UseItem(kOneCell);
    if (SoundController* sound = SoundController::SoundControlerIns.get()) sound->PlayItemSound();
    if (ItemInit* button = GetComponent<ItemInit>()) button->OnButton();
    return true;
}

void ItemBlock1x1::OnWatchVideo() {
    if (ItemController::GetItemNumber(kOneCell) <= 0) platform::Log::Info("Show Ad Video");
}

void ItemBlock1x1::WatchVideoReward() {
    ItemController::SetItemNumber(kOneCell, 1);
    if (ItemInit* button = GetComponent<ItemInit>()) button->OnButton();
}

}  // namespace plinkora
