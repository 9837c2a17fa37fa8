// What the item buttons tell a player, headless through the real app: each count badge shows
// the stored count or nothing at 0, and the video mark shows only while the button's next
// use plays a video first.
#include "tests/support/ItemRow.h"
#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

using Slot = Sandbox::Slot;

constexpr const char* kNames[] = {"ItemChangeBlock", "ItemBoom", "ItemBlock1x1"};
// The count a button shows; the first of the same-named texts is dumped under its own name.
std::string CountText(const json& state, const std::string& button) {
    const json& texts = state["texts"];
    const std::string key = button + "/txNumber";
    return texts.contains(key) ? texts[key].get<std::string>() : texts.value("txNumber", "?");
}

// Every button in the dump shows its stored count, or no count and no badge at 0 and below.
void ExpectCountsAsStored(const json& state) {
    for (int i = 0; i < 3; ++i) {
        const int count = state["items"]["counts"][i];
        const json& button = state["items"]["buttons"][kNames[i]];
        SCOPED_TRACE(std::string(kNames[i]) + " holding " + std::to_string(count));
        EXPECT_EQ(CountText(state, kNames[i]), count >= 1 ? std::to_string(count) : "");
        EXPECT_EQ(button["badge"], count >= 1);
    }
}

// Which buttons show the video mark, in item order.
std::vector<bool> Videos(const json& state) {
    std::vector<bool> marks;
    for (const char* name : kNames)
        marks.push_back(state["items"]["buttons"][name]["video"].get<bool>());
    return marks;
}

// A player uses every item once and the bomb twice: a tap from stock, then a tap that buys
// one with a video; the change of tray with its video; a piece dropped on the single cell.
TEST(ItemBadges, EachButtonTellsItsCountAndWhetherAVideoComesNext) {
    const int n = 10;
    const Sandbox sandbox(n);
    const std::array<Slot, 3> tray{Slot{'i', true, 1}, Slot{'-', true, 2}, Slot{'.', true, 3}};
    sandbox.SaveGame(Checkered(n), tray, 40);
    const RunResult probe = sandbox.Play(Steps({PressPlay(), Dump()}));
    ASSERT_EQ(probe.status, 0) << probe.err;
    sandbox.SaveGame(Checkered(n), tray, 40);
    const json& rest = probe.last();
    const json& piece = rest["tray"][0];
    const json onSingleCell =
        Drag(piece["at"][0], piece["at"][1], kSingleCellX + piece["center_x"].get<double>(),
             kItemRowY - rest["geometry"]["lift"].get<double>());
    const RunResult run =
        sandbox.Play(Steps({PressPlay(), Dump(),
                            // From stock: no video, and none left after.
                            Click("ItemBoom"), Wait(1.0), Dump(),
                            // None stored: a video, then the bomb goes off.
                            Click("ItemBoom"), Wait(1.5), Dump(), Click("ItemChangeBlock"),
                            Wait(0.5), Dump(), onSingleCell, Wait(0.5), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 5u);
    for (const json& state : run.lines)
        ExpectCountsAsStored(state);
    const json& fresh = run.lines[0];
    const json& tapped = run.lines[1];
    const json& bought = run.lines[2];
    const json& changed = run.lines[3];
    const json& single = run.lines[4];
    EXPECT_EQ(fresh["items"]["counts"], json::array({1, 1, 1}));
    EXPECT_EQ(Videos(fresh), (std::vector<bool>{true, false, false}));

    EXPECT_EQ(tapped["items"]["counts"][1], 0);
    EXPECT_TRUE(tapped["items"]["buttons"]["ItemBoom"]["interactable"]);
    EXPECT_EQ(Videos(tapped), (std::vector<bool>{true, true, false})) << "the next bomb is a video";

    EXPECT_EQ(bought["items"]["counts"][1], -1);
    EXPECT_FALSE(bought["items"]["buttons"]["ItemBoom"]["interactable"]);
    EXPECT_EQ(Videos(bought), (std::vector<bool>{true, false, false})) << "used up";

    EXPECT_EQ(changed["items"]["counts"][0], 0);
    EXPECT_FALSE(changed["items"]["buttons"]["ItemChangeBlock"]["interactable"]);
    EXPECT_EQ(Videos(changed), (std::vector<bool>{false, false, false}));

    EXPECT_EQ(single["tray"][0]["letter"], ".");
    EXPECT_EQ(single["items"]["counts"][2], 0);
    EXPECT_EQ(Videos(single), (std::vector<bool>{false, false, false}))
        << "the single cell never asks for a video";
}

}  // namespace
}  // namespace plinkora::e2e
