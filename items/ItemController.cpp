/*
 * Keeps the item counts in the preferences and has the buttons redraw from them. Start seeds the
 * counts before InitItem, because each button reads its stored count there.
 */
#include "items/ItemController.h"

#include "gameplay/GameRecorder.h"
#include "platform/prefs/Prefs.h"

namespace plinkora {

using platform::Prefs;

void ItemController::Start() {
    IsFirstTimeItemInit();
    // The first controller started keeps the static handle while it stays set.
    if (!ItemControllerIns) ItemControllerIns = this;
    InitItem();
}

void ItemController::RemapReferences(const platform::CloneMap& map) {
    for (auto& item : Item)
        map.Remap(item);
}

void ItemController::IsFirstTimeItemInit() {
    if (Prefs::GetInt(kFirstTimeItem) != 0) return;
    for (int i = 0; i < kItems; ++i)
        Prefs::SetInt(Key(i), 1);
    // Written after the counts, so a start cut short before this line seeds them again.
    Prefs::SetInt(kFirstTimeItem, 1);
}

void ItemController::InitItem() {
    for (const auto& item : Item) {
        if (item) item->initItem();
    }
}

void ItemController::ResetItem() {
    for (int i = 0; i < kItems; ++i)
        Prefs::SetInt(Key(i), 1);
    InitItem();
}

std::string ItemController::Key(int numberItem) {
    return std::string(ITEMNUMBER).append(std::to_string(numberItem));
}

int ItemController::GetItemNumber(int numberItem) {
    return Prefs::GetInt(Key(numberItem), 0);
}

void ItemController::SetItemNumber(int numberItem, int numberBonus) {
    // Adds to the stored count: 2 with a bonus of 1 gives 3.
    Prefs::SetInt(Key(numberItem), numberBonus + GetItemNumber(numberItem));
}

void ItemController::UseItem(int numberItem) {
    // There is no floor: 0 becomes -1, and a bonus of 1 then only brings it back to 0.
    Prefs::SetInt(Key(numberItem), GetItemNumber(numberItem) - 1);
    // Counted in the game's record in the same commit as the stock it spends.
    GameRecorder::ItemUsed();
}

}  // namespace plinkora
