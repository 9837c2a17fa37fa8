// The three power-up items as a player uses them, headless through the real app: the stock
// and its buttons, the bomb tapped, dragged and bought with a video, the single cell and the
// change of tray, with every outcome of the stand-in rewarded video.
#include "tests/support/ItemRow.h"
#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

using Slot = Sandbox::Slot;

// Full but for the last cell, where the tray's one-cell piece still fits.
std::vector<std::string> NearlyFull(int n) {
    // Every cell starts as '2', so a cell the bomb misses can later be recognised by that stored
    // value.
    std::vector<std::string> rows = FullRows(n, '2');
    rows[n - 1][n - 1] = '.';
    return rows;
}

// The count a button shows; the first of the same-named texts is dumped under its own name.
json CountText(const json& state, const std::string& button) {
    // The dump must hold one of the two keys: the state is const here, so reading a missing one
    // cannot create it.
    const json& texts = state["texts"];
    const std::string key = button + "/txNumber";
    return texts.contains(key) ? texts[key] : texts["txNumber"];
}

// Filled cells drawn at the bomb's 0.4 alpha rather than in full.
int DimmedCells(const json& state) {
    // Alpha runs from 0 to 255, so 0.4 comes to about 102. The range between 0 and 128 takes that
    // in and leaves out both empty cells at 0 and cells drawn in full at 255.
    int dimmed = 0;
    for (const json& row : state["board_colors"]) {
        for (const json& rgba : row) {
            if (rgba[3] > 0 && rgba[3] < 128) ++dimmed;
        }
    }
    return dimmed;
}

// Builds the board expected after a tapped bomb. Rows 3 and 4 and columns 3 and 4 are freed at
// either board size, which is 28 cells on a side of 8 and 36 on a side of 10. Other filled cells
// become '#', the mark that the boards read back from the dump carry in place of a colour, so the
// two can be compared directly.
std::vector<std::string> WithCrossFreed(std::vector<std::string> rows) {
    const int n = static_cast<int>(rows.size());
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (r == 3 || r == 4 || c == 3 || c == 4)
                rows[r][c] = '.';
            else if (rows[r][c] != '.')
                rows[r][c] = '#';
        }
    }
    return rows;
}

// The same change of colours to '#' with nothing freed, for boards where the test sets its own
// holes or expects none.
std::vector<std::string> Filled(std::vector<std::string> rows) {
    for (std::string& row : rows) {
        for (char& ch : row)
            if (ch != '.') ch = '#';
    }
    return rows;
}

// The one-cell piece in slot 0 fits any single hole, which keeps a nearly full board playable when
// the save is loaded.
const std::array<Slot, 3> kTray{Slot{'.', true, 0}, Slot{'i', true, 5}, Slot{'-', true, 6}};

// The parameter is the side of the board.
class Items : public ::testing::TestWithParam<int> {};

// Nothing is saved or stored beforehand, so the counts, the flag and the button states all come
// from the app's own first start.
TEST_P(Items, FirstStartGivesEveryItemOneUseOnItsButton) {
    const Sandbox sandbox(GetParam());
    const RunResult run = sandbox.Play(Steps({PressPlay(), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json& items = run.last()["items"];
    // Counts stand in the order change of tray, bomb, single cell; the stored keys ItemNumber_0 to
    // ItemNumber_2 use the same order.
    EXPECT_EQ(items["counts"], json::array({1, 1, 1}));
    EXPECT_EQ(run.last()["prefs"]["IsFirstTimeItem"], 1);
    for (const char* name : {"ItemChangeBlock", "ItemBoom", "ItemBlock1x1"}) {
        SCOPED_TRACE(name);
        // Only the change of tray plays a video for its use.
        EXPECT_EQ(items["buttons"][name], json({{"interactable", true},
                                                {"badge", true},
                                                {"video", name == std::string("ItemChangeBlock")},
                                                {"overlay", false}}));
        EXPECT_EQ(CountText(run.last(), name), "1");
    }
}

TEST_P(Items, StoredCountsOfZeroAndBelowDisableTheirButtons) {
    const Sandbox sandbox(GetParam());
    sandbox.SaveGame(Checkered(GetParam()), kTray, 40);
    // With IsFirstTimeItem already 1 the start keeps these counts instead of handing out one of
    // each. A 0 and a -1 are both stored because both must come up as a disabled button.
    sandbox.Store(
        {{"IsFirstTimeItem", 1}, {"ItemNumber_0", 0}, {"ItemNumber_1", -1}, {"ItemNumber_2", 2}});
    const RunResult run =
        sandbox.Play(Steps({PressPlay(), Dump(), Click("ItemBoom"), Wait(1.5), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json& items = run.lines[0]["items"];
    EXPECT_EQ(items["counts"], json::array({0, -1, 2}));
    // The disabled look at load, shared by both buttons. It differs from a bomb that falls to 0
    // during play, whose button stays usable so that the next tap can ask for a video.
    const json off{{"interactable", false}, {"badge", false}, {"video", false}, {"overlay", true}};
    EXPECT_EQ(items["buttons"]["ItemChangeBlock"], off);
    EXPECT_EQ(items["buttons"]["ItemBoom"], off);
    EXPECT_TRUE(items["buttons"]["ItemBlock1x1"]["interactable"]);
    EXPECT_EQ(CountText(run.lines[0], "ItemBlock1x1"), "2");
    // A disabled bomb does nothing when tapped.
    EXPECT_EQ(run.lines[1]["board_view"], run.lines[0]["board_view"]);
    // The refused tap must not count down further: -1 stays -1.
    EXPECT_EQ(run.lines[1]["items"]["counts"], json::array({0, -1, 2}));
}

// One bomb in stock, so the tap needs no video. The drawn board, the engine's board and the saved
// cells are checked separately, since a bomb that updated just one of them would leave the game
// inconsistent after a reload.
TEST_P(Items, TappedBombFromStockClearsTheCrossOnlyAndScoresNothing) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    sandbox.SaveGame(Checkered(n), kTray, 40);
    const RunResult run = sandbox.Play(Steps({PressPlay(), Click("ItemBoom"), Wait(1.0), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json& state = run.last();
    // The starting board goes through the same helper, so its own gaps stay '.' and its remaining
    // cells turn to '#'.
    const auto expected = WithCrossFreed(Checkered(n));
    EXPECT_EQ(Rows(state["board_view"]), expected);
    EXPECT_EQ(Rows(state["engine_board"]), expected);
    for (int r = 0; r < n; ++r) {
        // A saved cell is -1 exactly where the expected board is empty, whether the bomb freed it
        // or it was empty from the start.
        for (int c = 0; c < n; ++c)
            EXPECT_EQ(state["prefs"][SavedGameKeys::Cell(r, c)] == -1, expected[r][c] == '.')
                << r << c;
    }
    // The save began with a score of 40, so an unchanged 40 in both the prefs and the engine shows
    // that freed cells earn no points.
    EXPECT_EQ(state["prefs"]["SCORE"], 40);
    EXPECT_EQ(state["engine_score"], 40);
    EXPECT_EQ(state["items"]["counts"][1], 0);
    // The direct use leaves the button as it was.
    EXPECT_TRUE(state["items"]["buttons"]["ItemBoom"]["interactable"]);
}

// A bomb with nothing to clear is still spent.
TEST_P(Items, EmptyBoardCrossChangesNothingButTheCount) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    sandbox.SaveGame({}, kTray, 0);
    const RunResult run =
        sandbox.Play(Steps({PressPlay(), Dump(), Click("ItemBoom"), Wait(1.0), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    // Copies rather than references, because the one key that may differ is erased from both.
    // Everything else in the prefs is then compared whole, so any other value the bomb wrote would
    // fail the test.
    json before = run.lines[0]["prefs"];
    json after = run.lines[1]["prefs"];
    EXPECT_EQ(after["ItemNumber_1"], 0);
    before.erase("ItemNumber_1");
    after.erase("ItemNumber_1");
    EXPECT_EQ(after, before);
}

// The second tap, with no bomb left, asks for the video; each outcome of it.
struct VideoCase {
    // Passed as it is to the --video option.
    const char* outcome;
    // Whether the outcome earns the item's use; the change of tray's cases read it the same way.
    bool goesOff;
};

class BombVideo : public ::testing::TestWithParam<VideoCase> {};

// The first tap spends the stored bomb, taking the count from 1 to 0, and the second asks for the
// video. The dumps are taken after the first bomb, half a second after the second tap, and a
// further second on, when a bought bomb has had time to go off.
TEST_P(BombVideo, OnlyAWatchedVideoSetsOffABombAndUsesTheButtonUp) {
    const VideoCase param = GetParam();
    const int n = 10;
    const Sandbox sandbox(n);
    sandbox.SaveGame(Checkered(n), kTray, 40);
    const RunResult run =
        sandbox.Play(Steps({PressPlay(), Click("ItemBoom"), Wait(1.0), Dump(), Click("ItemBoom"),
                            Wait(0.5), Dump(), Wait(1.0), Dump()}),
                     {"--video", param.outcome});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    const json& afterFirst = run.lines[0];
    const json& waiting = run.lines[1];
    const json& done = run.lines[2];
    // The watched video's bomb goes off a second later.
    EXPECT_EQ(waiting["engine_board"], afterFirst["engine_board"]);
    const json& boom = done["items"]["buttons"]["ItemBoom"];
    if (param.goesOff) {
        // A bought bomb takes the count from 0 to -1. That step below zero is what separates a
        // used-up button from one at 0, which may still ask for a video.
        EXPECT_EQ(done["items"]["counts"][1], -1);
        EXPECT_EQ(
            boom,
            json({{"interactable", false}, {"badge", false}, {"video", false}, {"overlay", true}}));
    } else {
        // An unwatched video costs nothing: the count stays at 0 and the button stays usable for
        // another try.
        EXPECT_EQ(done["items"]["counts"][1], 0);
        EXPECT_TRUE(boom["interactable"]);
        EXPECT_FALSE(boom["overlay"]);
    }
    // A second bomb hits the same cross and finds it empty, so the board is equal for every
    // outcome. The count and the button above are what tell the outcomes apart.
    EXPECT_EQ(done["engine_board"], afterFirst["engine_board"]) << "the cross was already clear";
    EXPECT_EQ(done["board_view"], done["engine_board"]);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, BombVideo,
                         ::testing::Values(VideoCase{"finished", true}, VideoCase{"skipped", false},
                                           VideoCase{"failed", false},
                                           VideoCase{"not-ready", false}),
                         [](const auto& info) {
                             // GoogleTest does not accept a dash in a parameter name, so
                             // "not-ready" becomes "notready".
                             std::string name = info.param.outcome;
                             std::erase(name, '-');
                             return name;
                         });

// Through the local ad network: a bomb bought with a video watched to its end goes off; with
// none to show the player is told so and keeps no bomb.
TEST(BombAdvert, TheAdNetworksVideoBuysTheBomb) {
    for (const bool fills : {true, false}) {
        SCOPED_TRACE(fills);
        const int n = 10;
        const Sandbox sandbox(n);
        sandbox.SaveGame(Checkered(n), kTray, 40);
        const auto network = sandbox.root() / "ads.json";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the app is started with it.
        std::ofstream(network)
            << json({{"latency", 0.1}, {"reward_after", 1.0}, {"fill", fills}}).dump();
        // The reward comes after 1.0 second, so the advert is closed 1.2 seconds after its close
        // button appears, once the reward is earned. Without a fill there is no advert to close
        // and a few frames are enough.
        json watch = fills ? Steps({Until("AdClose", 2.0), Wait(1.2), Click("AdClose")})
                           : Steps({Frames(5)});
        // The wait of 1.5 seconds after the video leaves room for the bought bomb, which goes off
        // about a second later.
        const RunResult run = sandbox.Play(Steps({PressPlay(), Click("ItemBoom"), Wait(1.0),
                                                  Click("ItemBoom"), watch, Wait(1.5), Dump()}),
                                           {"--ad-network", network.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        const json& done = run.last();
        // Bought and used leaves -1; with no video the count stays at the 0 left by the first tap.
        EXPECT_EQ(done["items"]["counts"][1], fills ? -1 : 0);
        EXPECT_EQ(Has(done["active"], "ConfirmPopup"), !fills) << done["active"];
        if (!fills) {
            EXPECT_EQ(done["texts"].value("textMessage", ""),
                      "Video not available now. Wait a second and Try again!");
        }
    }
}

// Dragging aims the bomb at a three by three block around a chosen cell, unlike a tap, which
// clears the fixed cross. Cells of the block that lie off the board are simply left out.
TEST_P(Items, DraggedBombDimsItsTargetAndClearsItWhenLetGo) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    sandbox.SaveGame(NearlyFull(n), kTray, 40);
    // A first run supplies the geometry from which the pointer positions are worked out. The
    // lambda returns a copy, so the dump outlives the run that made it.
    const json rest = [&] {
        const RunResult probe = sandbox.Play(Steps({PressPlay(), Dump()}));
        return probe.last();
    }();
    // The first run played in this same sandbox, so the save is written again to give the real run
    // a known start.
    sandbox.SaveGame(NearlyFull(n), kTray, 40);
    const auto [cx, cy] = BombAt(rest, 0, 0);
    const auto [ex, ey] = BombAt(rest, 0, 5);
    const RunResult run = sandbox.Play(
        Steps({PressPlay(), Pointer("down", kBoomX, kItemRowY),
               Pointer("move", kBoomX, kItemRowY + 40), Pointer("move", ex, ey), Dump(),
               Pointer("move", cx, cy), Dump(), Pointer("up", cx, cy), Wait(1.0), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    // Around row 0, column 5 the block keeps rows 0 and 1 and columns 4 to 6: 2 x 3 = 6 cells.
    EXPECT_EQ(DimmedCells(run.lines[0]), 6) << "an edge target";
    // The corner keeps 2 x 2 = 4 cells. A total of 4 also shows that the 6 dimmed before were
    // restored when the target moved.
    EXPECT_EQ(DimmedCells(run.lines[1]), 4) << "a corner target";
    const json& done = run.lines[2];
    EXPECT_EQ(DimmedCells(done), 0);
    std::vector<std::string> expected = Filled(NearlyFull(n));
    // The four cells dimmed at the moment of release are the ones cleared.
    expected[0][0] = expected[0][1] = expected[1][0] = expected[1][1] = '.';
    EXPECT_EQ(Rows(done["board_view"]), expected);
    EXPECT_EQ(Rows(done["engine_board"]), expected);
    EXPECT_EQ(done["prefs"][SavedGameKeys::Cell(1, 1)], -1);
    // Cell (2, 2) lies just outside the block and keeps its stored 2, while (1, 1), the block's
    // inner corner, is now -1.
    EXPECT_EQ(done["prefs"][SavedGameKeys::Cell(2, 2)], 2);
    EXPECT_EQ(done["items"]["counts"][1], 0);
    EXPECT_EQ(done["prefs"]["SCORE"], 40);
}

// Letting go off the board cancels the drag: the stock, the cells and their full alpha must all be
// as before.
TEST_P(Items, DraggedBombLetGoOffTheBoardUsesNothingAndLeavesNoDimming) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    sandbox.SaveGame(NearlyFull(n), kTray, 40);
    const RunResult probe = sandbox.Play(Steps({PressPlay(), Dump()}));
    sandbox.SaveGame(NearlyFull(n), kTray, 40);
    // Row 2, column 2 is far enough in for the whole block to lie on the board, hence the 9 dimmed
    // cells below.
    const auto [cx, cy] = BombAt(probe.last(), 2, 2);
    // The bomb leaves the board twice. The second visit is followed directly by the release, so a
    // target remembered from it would show up as cleared cells or a spent bomb.
    const RunResult run = sandbox.Play(
        Steps({PressPlay(), Pointer("down", kBoomX, kItemRowY),
               Pointer("move", kBoomX, kItemRowY + 40), Pointer("move", cx, cy), Dump(),
               Pointer("move", 450, -700), Dump(), Pointer("move", cx, cy),
               Pointer("move", 450, -700), Pointer("up", 450, -700), Wait(0.5), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(DimmedCells(run.lines[0]), 9);
    EXPECT_EQ(DimmedCells(run.lines[1]), 0) << "the bomb left the board";
    EXPECT_EQ(DimmedCells(run.lines[2]), 0);
    EXPECT_EQ(Rows(run.lines[2]["engine_board"]), Filled(NearlyFull(n)));
    EXPECT_EQ(run.lines[2]["items"]["counts"][1], 1);
}

// Three drags in one run: one just out of reach, one just within it, and one after the single use
// is gone.
TEST_P(Items, PieceReleasedOnTheSingleCellButtonBecomesOneCellOnce) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    // The one-cell piece in the last slot keeps the restored game playable.
    const std::array<Slot, 3> tray{Slot{'i', true, 1}, Slot{'-', true, 2}, Slot{'.', true, 3}};
    sandbox.SaveGame(Checkered(n), tray, 40);
    const RunResult probe = sandbox.Play(Steps({PressPlay(), Dump()}));
    sandbox.SaveGame(Checkered(n), tray, 40);
    const json& rest = probe.last();
    const double lift = rest["geometry"]["lift"];
    // The pointer aims below the button row's line by the lift and to the side by the piece's
    // centre offset, so that the piece itself, not the pointer, ends up over the button. dx then
    // moves it sideways from the button's centre.
    auto onButton = [&](int slot, double dx) {
        const json& piece = rest["tray"][slot];
        return Drag(piece["at"][0], piece["at"][1],
                    kSingleCellX + dx + piece["center_x"].get<double>(), kItemRowY - lift);
    };
    // Slot 0 is dragged twice from its resting place in the first run's dump, which works because
    // the refused piece goes back there. The limit is strict: 70 is refused and 69 taken.
    const RunResult run = sandbox.Play(
        Steps({PressPlay(),
               // Exactly 70 units to the side: not taken.
               onButton(0, 70.0), Wait(0.5), Dump(), onButton(0, 69.0), Wait(0.5), Dump(),
               // No use left: an ordinary release.
               onButton(1, 0.0), Wait(0.5), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(run.lines[0]["tray"][0]["letter"], "i");
    EXPECT_EQ(run.lines[0]["items"]["counts"][2], 1);
    const json& converted = run.lines[1];
    EXPECT_EQ(converted["tray"][0]["letter"], ".");
    EXPECT_TRUE(converted["tray"][0]["active"]);
    EXPECT_EQ(converted["prefs"]["numberPiece0"], ".");
    EXPECT_EQ(converted["items"]["counts"][2], 0);
    // At 0 this button stays interactable and shows neither badge nor video, unlike the change of
    // tray, which is disabled once used.
    EXPECT_EQ(
        converted["items"]["buttons"]["ItemBlock1x1"],
        json({{"interactable", true}, {"badge", false}, {"video", false}, {"overlay", false}}));
    EXPECT_EQ(CountText(converted, "ItemBlock1x1"), "");
    // The conversion happens in the tray alone; no cell is placed on the board.
    EXPECT_EQ(converted["board_view"], run.lines[0]["board_view"]);
    // With the count at 0 the same drop leaves the piece's letter alone, and the count does not
    // fall below 0.
    EXPECT_EQ(run.lines[2]["tray"][1]["letter"], "-");
    EXPECT_EQ(run.lines[2]["items"]["counts"][2], 0);
}

class ChangeVideo : public ::testing::TestWithParam<VideoCase> {};

// Just slot 1 is occupied at the start, so a deal that refilled the whole tray would show up as an
// active slot 0 or 2.
TEST_P(ChangeVideo, AWatchedVideoDealsNewLettersIntoTheOccupiedSlotsOnly) {
    const VideoCase param = GetParam();
    const Sandbox sandbox(10);
    const std::array<Slot, 3> tray{Slot{'i', false, -1}, Slot{'H', true, 2}, Slot{'-', false, -1}};
    sandbox.SaveGame({}, tray, 40);
    const RunResult run =
        sandbox.Play(Steps({PressPlay(), Click("ItemChangeBlock"), Wait(0.5), Dump()}),
                     {"--video", param.outcome});
    ASSERT_EQ(run.status, 0) << run.err;
    const json& state = run.last();
    EXPECT_FALSE(state["tray"][0]["active"]);
    EXPECT_TRUE(state["tray"][1]["active"]);
    EXPECT_FALSE(state["tray"][2]["active"]);
    EXPECT_EQ(state["prefs"]["PieceActive_0"], 0);
    EXPECT_EQ(state["prefs"]["PieceActive_2"], 0);
    // Holds for every outcome: the saved letter and picture must agree with the tray on screen, or
    // a reload would bring back a different piece. Which letter a finished video deals is not
    // pinned down.
    EXPECT_EQ(state["prefs"]["numberPiece1"], state["tray"][1]["letter"]);
    EXPECT_EQ(state["prefs"]["PieceSprite_1"], state["tray"][1]["picture"]);
    EXPECT_EQ(state["deal_mode"], 1);
    const json& button = state["items"]["buttons"]["ItemChangeBlock"];
    if (param.goesOff) {
        EXPECT_EQ(state["items"]["counts"][0], 0);
        EXPECT_EQ(
            button,
            json({{"interactable", false}, {"badge", false}, {"video", false}, {"overlay", true}}));
    } else {
        // The change asks for its video even with one in stock, so a video not watched to the end
        // must leave that one, and the piece "H", in place.
        EXPECT_EQ(state["items"]["counts"][0], 1);
        EXPECT_EQ(state["tray"][1]["letter"], "H");
        EXPECT_TRUE(button["interactable"]);
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ChangeVideo,
                         ::testing::Values(VideoCase{"finished", true}, VideoCase{"skipped", false},
                                           VideoCase{"failed", false},
                                           VideoCase{"not-ready", false}),
                         [](const auto& info) {
                             std::string name = info.param.outcome;
                             std::erase(name, '-');
                             return name;
                         });

// Three ways out of a game, each checked for what it does to the stock: replay from the pause
// panel, a game over already stored at the start, and a game over reached by play.
TEST_P(Items, ReplayGivesTheUsesBackButHomeFromGameOverKeepsThem) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    sandbox.SaveGame(Checkered(n), kTray, 40);
    const RunResult replay =
        sandbox.Play(Steps({PressPlay(), Click("ItemBoom"), Wait(0.5), Dump(),
                            Click("OnbuttonPause"), Click("OnButtonReplay"), Wait(1.0), Dump()}));
    ASSERT_EQ(replay.status, 0) << replay.err;
    // The bomb must be seen as spent before the replay, or the counts of 1 afterwards would prove
    // nothing.
    EXPECT_EQ(replay.lines[0]["items"]["counts"], json::array({1, 0, 1}));
    EXPECT_EQ(replay.lines[1]["items"]["counts"], json::array({1, 1, 1}));

    // A stored game over found at play: the fresh game gives the uses back.
    sandbox.SaveGame(Checkered(n), kTray, 40, 40, 1);
    sandbox.Store(
        {{"IsFirstTimeItem", 1}, {"ItemNumber_0", 0}, {"ItemNumber_1", -1}, {"ItemNumber_2", 0}});
    const RunResult fresh = sandbox.Play(Steps({PressPlay(), Dump()}));
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    // Both 0 and -1 return to 1, and the bomb's button, which a stored -1 would disable, works
    // again.
    EXPECT_EQ(fresh.last()["items"]["counts"], json::array({1, 1, 1}));
    EXPECT_TRUE(fresh.last()["items"]["buttons"]["ItemBoom"]["interactable"]);

    // A game over with a bomb spent: home keeps the stock, replay restores it.
    auto prepare = [&] {
        // Run before the probe and again before each way out, because every run plays on from the
        // sandbox's save.
        SaveOneDropFromGameOver(sandbox);
        sandbox.Store({{"IsFirstTimeItem", 1},
                       {"ItemNumber_0", 1},
                       {"ItemNumber_1", 0},
                       {"ItemNumber_2", 1}});
    };
    prepare();
    const RunResult probe = sandbox.Play(Steps({PressPlay(), Dump()}));
    ASSERT_EQ(probe.status, 0) << probe.err;
    for (const char* leave : {"GoHome", "OnClickButtonReplayGameOver"}) {
        SCOPED_TRACE(leave);
        prepare();
        // The piece positions come from the probe's dump. One drop ends the game, and the script
        // then waits for the button it is to click.
        const RunResult run =
            sandbox.Play(Steps({PressPlay(), DropOn(probe.last(), 0, 0, 0), Until(leave, 8.0),
                                Click(leave), Wait(1.5), Dump()}));
        ASSERT_EQ(run.status, 0) << run.err;
        // Made into a string so that the text is compared and not the pointers.
        const bool replayed = std::string(leave) != "GoHome";
        EXPECT_EQ(run.last()["items"]["counts"],
                  replayed ? json::array({1, 1, 1}) : json::array({1, 0, 1}));
    }
}

// Runs every Items test at both sides, 8 and 10; the bomb and change video suites use a board of
// 10 alone.
INSTANTIATE_TEST_SUITE_P(Sizes, Items, ::testing::Values(8, 10), [](const auto& info) {
    return std::string("N").append(std::to_string(info.param));
});

}  // namespace
}  // namespace plinkora::e2e
