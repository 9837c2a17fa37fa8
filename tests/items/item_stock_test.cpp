/*
 * Checks the stock of the three items and how their buttons show it. Counts live in the preference
 * store under one key per item; ItemController changes them, and ItemInit turns them into a
 * button's look. Tests set or change a count, refresh the button and compare its whole look at
 * once. A change of count alone is not enough: the button follows when it is initialised,
 * refreshed, marked used or reset.
 */
#include <gtest/gtest.h>

#include <string>

#include "items/ItemController.h"
#include "items/ItemInit.h"
#include "platform/prefs/PrefsInMemory.h"
#include "platform/prefs/PrefsScope.h"
#include "tests/gameplay/GameScene.h"

namespace plinkora::testing {
namespace {

using platform::Prefs;

struct Look {
    std::string count;
    bool video;
    bool interactable;
    bool overlay;

    bool operator==(const Look&) const = default;
};

// Lets a failed comparison print the look in readable form instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Look& look) {
    return out << "{\"" << look.count << "\" video " << look.video << " interactable "
               << look.interactable << " overlay " << look.overlay << "}";
}

Look LookOf(const ItemInit& item) {
    return {item.txNumber->text, item.ImVideo->gameObject().activeSelf(),
            item.buttonItem->interactable, item.imageUsed->activeSelf()};
}

class ItemStock : public ::testing::Test {
protected:
    // Building the scene also performs the first start, so each test begins with one use of each
    // item.
    void SetUp() override { scene.Build(); }

    ItemController& items() { return *scene.parts.items; }
    ItemInit& button(int i) { return *items().Item[static_cast<std::size_t>(i)]; }

    GameScene scene{10};
};

// A fresh button: the count, and the video badge only on the change of tray, whose every
// use plays a video.
Look Fresh(int item) {
    return {"1", item == 0, true, false};
}

TEST_F(ItemStock, FirstStartStoresOneUseOfEachItemOnce) {
    EXPECT_EQ(Prefs::GetInt("IsFirstTimeItem"), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Prefs::GetInt("ItemNumber_" + std::to_string(i)), 1);
        EXPECT_EQ(LookOf(button(i)), Fresh(i)) << i;
    }
    // This call adds to the stock rather than replacing it: 1 + 4 = 5. The stored flag then keeps
    // the second initialisation from putting it back to 1.
    ItemController::SetItemNumber(0, 4);
    items().IsFirstTimeItemInit();
    EXPECT_EQ(ItemController::GetItemNumber(0), 5) << "a second start keeps the stock";
}

// The count shown is the stored one, or none at 0 and below; the video badge shows while
// the enabled button's next use needs a video: every change of tray, a bomb with none
// stored, never the single cell.
TEST_F(ItemStock, ButtonsFollowTheirCountsWhateverItIs) {
    struct Case {
        int item;
        int count;
        Look init;
        // After a refresh with the button left enabled, as a use from stock leaves it.
        Look refreshed;
    };
    // Item 0 with none stored starts disabled under the overlay, so it shows no badge; once
    // enabled by hand, a refresh brings the badge back. Item 2 with none stored gets no badge
    // either way.
    for (const Case& k : {
             Case{0, 3, {"3", true, true, false}, {"3", true, true, false}},
             Case{0, 0, {"", false, false, true}, {"", true, true, false}},
             Case{1, 3, {"3", false, true, false}, {"3", false, true, false}},
             Case{1, 1, {"1", false, true, false}, {"1", false, true, false}},
             Case{1, 0, {"", false, false, true}, {"", true, true, false}},
             Case{1, -1, {"", false, false, true}, {"", true, true, false}},
             Case{2, 2, {"2", false, true, false}, {"2", false, true, false}},
             Case{2, 0, {"", false, false, true}, {"", false, true, false}},
         }) {
        SCOPED_TRACE(std::to_string(k.item) + " holding " + std::to_string(k.count));
        Prefs::SetInt("ItemNumber_" + std::to_string(k.item), k.count);
        ItemInit& item = button(k.item);
        item.initItem();
        EXPECT_EQ(LookOf(item), k.init);
        // Enabled by hand because OnButton only refreshes the count and the badge; it leaves the
        // enabled state and the overlay as they are.
        item.buttonItem->interactable = true;
        item.imageUsed->SetActive(false);
        item.OnButton();
        EXPECT_EQ(LookOf(item), k.refreshed);
        item.buttonItem->interactable = false;
        item.OnButton();
        EXPECT_FALSE(LookOf(item).video) << "a disabled button asks for nothing";
    }
}

TEST_F(ItemStock, UsingCountsDownBelowZeroAndAddingCountsUp) {
    Prefs::SetInt("ItemNumber_2", 0);
    ItemController::UseItem(2);
    // Counts are not held at 0: a use takes 0 to -1, and adding one then only gets back to 0.
    EXPECT_EQ(ItemController::GetItemNumber(2), -1);
    ItemController::SetItemNumber(2, 1);
    EXPECT_EQ(ItemController::GetItemNumber(2), 0);
    Prefs::DeleteKey("ItemNumber_2");
    EXPECT_EQ(ItemController::GetItemNumber(2), 0) << "never stored";
}

// Every use is counted in the game in progress, so the game's row counts its items.
TEST(ItemRecord, EachUseIsAnItemEventOfTheGameInProgress) {
    // The test owns the store so that it can read its events, and declares it first so that it
    // outlives the binding.
    platform::PrefsInMemory store;
    platform::PrefsScope bound{store};
    ItemController::SetItemNumber(1, 2);
    ItemController::UseItem(1);
    ItemController::UseItem(1);
    EXPECT_EQ(ItemController::GetItemNumber(1), 0);
    int items = 0;
    for (const platform::GameEvent& event : store.Events())
        items += event.kind == platform::GameEvent::Kind::Item;
    // Two uses give two events; adding stock records none of this kind.
    EXPECT_EQ(items, 2);
}

TEST_F(ItemStock, AButtonMarkedUsedStaysOffUntilTheNextReset) {
    // Marking the button is separate from spending stock, which goes through
    // ItemController::UseItem.
    button(0).UseItem();
    EXPECT_EQ(ItemController::GetItemNumber(0), 1) << "marking writes the count back unchanged";
    EXPECT_EQ(LookOf(button(0)), (Look{"1", false, false, true}));
    ItemController::SetItemNumber(0, 1);
    button(0).OnButton();
    EXPECT_EQ(LookOf(button(0)), (Look{"2", false, false, true})) << "more uses, still off";
    // The stock goes from 2 to 0, and marking the button again makes it drop the count.
    ItemController::UseItem(0);
    ItemController::UseItem(0);
    button(0).UseItem();
    EXPECT_EQ(LookOf(button(0)), (Look{"", false, false, true})) << "none left, no count";
    // A reset sets the stock instead of adding to it, so even -3 becomes 1.
    Prefs::SetInt("ItemNumber_1", -3);
    items().ResetItem();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LookOf(button(i)), Fresh(i)) << i;
}

TEST_F(ItemStock, ReplayFromThePausePanelResetsTheStock) {
    Prefs::SetInt("ItemNumber_1", 0);
    button(1).UseItem();
    scene.pause->OnButtonReplay();
    EXPECT_EQ(ItemController::GetItemNumber(1), 1);
    EXPECT_TRUE(button(1).buttonItem->interactable);
}

}  // namespace
}  // namespace plinkora::testing
