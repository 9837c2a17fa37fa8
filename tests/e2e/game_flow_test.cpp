// The game as a player meets it, driven headless through the real app: dealing, dropping,
// clearing, restarting, game over and its panel, pause and sound.
#include <functional>

#include "engine/GameBoard.h"

#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

using Slot = Sandbox::Slot;

// The state right after play is pressed on a prepared game, for the drags that follow; the
// game is prepared again afterwards, so the real run starts from the same store.
json StateAfterPlay(const Sandbox& sandbox, const std::function<void()>& prepare) {
    prepare();
    const RunResult run = sandbox.Play(Steps({PressPlay(), Dump()}));
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and so
    // cannot stand in a function that returns json. A failed run is recorded, and the function
    // still goes on to prepare the store again for its caller.
    EXPECT_EQ(run.status, 0) << run.err;
    prepare();
    // An empty object stands in when the run printed no state, so last() is never asked for a line
    // that does not exist.
    return run.lines.empty() ? json::object() : run.last();
}

// A game one drop from its game over: the one-cell piece fits (completing nothing), the
// domino and the bar then fit nowhere. The game in progress is the best so far (500); the
// best finished game scored 400.
void SaveBestOneDropFromGameOver(const Sandbox& sandbox) {
    sandbox.AddFinishedGame(400);
    SaveOneDropFromGameOver(sandbox, 500, 500);
}

// Whether a piece of the dumped tray fits anywhere on the dumped engine board.
bool AnyFits(const json& state) {
    // Joins the dumped rows with slashes, the one-string form that FromRows reads, for example
    // "###./..##".
    std::string rows;
    for (const std::string& row : Rows(state["engine_board"]))
        rows += (rows.empty() ? "" : "/") + row;
    const auto board = GameTessaroCore::GameBoard::FromRows(rows);
    // A board that cannot be read counts as one where nothing fits.
    if (!board) return false;
    for (const json& slot : state["tray"]) {
        // A slot whose piece was already played still has an entry in the dump, but it cannot save
        // the game, so it is passed over.
        if (!slot["active"]) continue;
        const char letter = slot["letter"].get<std::string>()[0];
        for (int r = 0; r < board->size; ++r) {
            for (int c = 0; c < board->size; ++c) {
                // Each try plays on its own copy, so the dumped board stays untouched for the next
                // anchor. The loops offer every cell as an anchor without checking edges or shapes
                // themselves; whether a piece fits is decided by the engine's own move alone, so
                // this helper follows the same rules as the game.
                GameTessaroCore::GameBoard probe = *board;
                if (probe.PlaySingleMove(letter, r, c, false)) return true;
            }
        }
    }
    return false;
}

std::string BoardKey(const json& prefs, int r, int c) {
    return std::to_string(prefs[SavedGameKeys::Cell(r, c)].get<int>());
}

// The parameter is the board size. Each size becomes a test of its own with its own sandbox, so
// the two never share a store.
class FirstLaunch : public ::testing::TestWithParam<int> {};

TEST_P(FirstLaunch, DealsThreePiecesIntoAllSlotsOnce) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    const RunResult run = sandbox.Play(Steps({Frames(3), Dump(), PressPlay(), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    for (const json& state : run.lines) {
        const json& prefs = state["prefs"];
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const json& slot = state["tray"][i];
            const std::string letter = slot["letter"];
            EXPECT_TRUE(slot["active"]);
            EXPECT_TRUE(GameTessaroCore::DataMatrix::PiecesesDic.contains(letter[0])) << letter;
            EXPECT_GE(slot["picture"].get<int>(), 0);
            EXPECT_LT(slot["picture"].get<int>(), 8);
            EXPECT_EQ(prefs["numberPiece" + std::to_string(i)], letter);
            EXPECT_EQ(prefs["PieceActive_" + std::to_string(i)], 1);
            EXPECT_EQ(prefs["PieceSprite_" + std::to_string(i)], slot["picture"]);
        }
        EXPECT_EQ(Rows(state["board_view"]), EmptyRows(n));
        EXPECT_EQ(Rows(state["engine_board"]), EmptyRows(n));
        EXPECT_EQ(prefs["SCORE"], 0);
        EXPECT_EQ(prefs[SavedGameKeys::Cell(9, 9)], -1);
    }
    EXPECT_TRUE(Has(run.lines[0]["active"], "HomePanel"));
    EXPECT_FALSE(Has(run.lines[1]["active"], "HomePanel"));
    // Play restores the tray that was dealt under the home overlay; no second deal.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(run.lines[0]["tray"][i]["letter"], run.lines[1]["tray"][i]["letter"]);
        EXPECT_EQ(run.lines[0]["tray"][i]["picture"], run.lines[1]["tray"][i]["picture"]);
    }
}

INSTANTIATE_TEST_SUITE_P(BoardSizes, FirstLaunch, ::testing::Values(8, 10),
                         [](const auto& info) { return "Board" + std::to_string(info.param); });

// The bottom row full but for its last three cells, and a three-cell bar in slot 0.
void NearlyFullBottomRow(const Sandbox& sandbox, int score, int best) {
    const int n = sandbox.size();
    std::vector<std::string> rows = EmptyRows(n);
    // For n = 10 this gives "2222222...", for n = 8 "22222...". A three-cell bar with its left end
    // at column n - 3 fills exactly the gap and completes the row.
    rows[n - 1] = std::string(n - 3, '2') + "...";
    // A lone cell far from the bottom row. It shares no line with the one that clears, so it must
    // survive, which shows that the clear takes the full row and nothing else.
    rows[0][0] = '5';
    // Two further pieces stay in the tray, so the drop does not empty it and no new deal mixes
    // into what the tests compare.
    sandbox.SaveGame(rows, {Slot{'_', true, 4}, Slot{'o', true, 1}, Slot{'L', true, 6}}, score,
                     best);
}

class RowClear : public ::testing::TestWithParam<int> {};

// The drop scores its three cells plus n for the completed row: 3 + 10 = 13 on the ten-cell board,
// taking 50 to 63, and 3 + 8 = 11 on the eight-cell one, taking 50 to 61. The best score starts at
// 40, under the current score, so it has to end on the same number.
TEST_P(RowClear, AddsTheCellsPlusNAndFloatsTheGain) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    const auto prepare = [&] { NearlyFullBottomRow(sandbox, 50, 40); };
    const json before = StateAfterPlay(sandbox, prepare);
    // A dump shows filled cells as '#' whatever their picture. Both the view and the engine must
    // hold the prepared row before the drop, or the result afterwards would prove nothing.
    ASSERT_EQ(Rows(before["board_view"])[n - 1], std::string(n - 3, '#') + "...");
    ASSERT_EQ(Rows(before["engine_board"])[n - 1], std::string(n - 3, '#') + "...");

    // The last two arguments are the left end of the bar on the engine's board, while DropOn wants
    // the view's anchor, which for this piece is its middle cell. For n = 10, column 7 becomes 8,
    // and the bar covers columns 7 to 9.
    const auto [row, column] = ViewAnchor('_', n - 1, n - 3);
    const RunResult run =
        sandbox.Play(Steps({PressPlay(), DropOn(before, 0, row, column), Wait(0.35), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json& after = run.last();
    const int gain = 3 + n;
    // The same total is looked for in the store, the engine and the label on screen, since each of
    // them could fall out of step on its own.
    EXPECT_EQ(after["prefs"]["SCORE"], 50 + gain);
    EXPECT_EQ(after["prefs"]["BestScore"], 50 + gain);
    EXPECT_EQ(after["engine_score"], 50 + gain);
    EXPECT_EQ(after["texts"]["ScoreTx"], std::to_string(50 + gain));
    EXPECT_EQ(after["texts"]["tx_ScoreEat"], std::string("+").append(std::to_string(gain)));
    std::vector<std::string> expected = EmptyRows(n);
    expected[0][0] = '#';
    EXPECT_EQ(Rows(after["board_view"]), expected);
    EXPECT_EQ(Rows(after["engine_board"]), expected);
    // The stored cells of the cleared row must be free again as well, including the three the bar
    // has just covered; otherwise a restart would bring the row back.
    for (int c = 0; c < n; ++c)
        EXPECT_EQ(BoardKey(after["prefs"], n - 1, c), "-1") << c;
    // A played slot is stored as inactive with picture -1, and its view is gone from the tray.
    EXPECT_EQ(after["prefs"]["PieceActive_0"], 0);
    EXPECT_EQ(after["prefs"]["PieceSprite_0"], -1);
    EXPECT_FALSE(after["tray"][0]["active"]);
}

// Picking up the next piece at once, while the cleared row still vanishes: no cell may show
// as a dark square meanwhile, and every free cell ends as the board's own empty look.
TEST_P(RowClear, HoveringTheNextPieceDuringTheClearShowsNoDarkCells) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    const auto prepare = [&] { NearlyFullBottomRow(sandbox, 50, 40); };
    const json before = StateAfterPlay(sandbox, prepare);
    const auto [row, column] = ViewAnchor('_', n - 1, n - 3);
    const json& next = before["tray"][1];
    const double fromX = next["at"][0], fromY = next["at"][1];
    const double pitch = before["geometry"]["pitch"];
    // The target is the centre of column 2 in row n - 2, just above the row being cleared.
    // Coordinates grow upwards while row numbers grow downwards, so the rows are subtracted from
    // the y of cell 0,0.
    const double overX = before["geometry"]["cell00"][0].get<double>() + 2 * pitch;
    const double overY = before["geometry"]["cell00"][1].get<double>() - (n - 2) * pitch;
    // No wait follows the drop: the next press has to arrive while the row is still vanishing, and
    // a pause here would let the clear finish unobserved.
    json steps = Steps({PressPlay(), DropOn(before, 0, row, column)});
    steps.push_back({{"pointer", "down"}, {"x", fromX}, {"y", fromY}});
    // The way to the target is cut into twelve equal moves with a dump after each, so the colours
    // are sampled throughout the hover and not just at its end.
    for (int i = 1; i <= 12; ++i) {
        const double t = i / 12.0;
        steps.push_back({{"pointer", "move"},
                         {"x", fromX + (overX - fromX) * t},
                         {"y", fromY + (overY - fromY) * t}});
        steps.push_back(Dump());
    }
    // Back to the slot before letting go, so the piece is not placed. The final board then holds
    // only what the clear left behind.
    steps.push_back({{"pointer", "move"}, {"x", fromX}, {"y", fromY}});
    steps.push_back({{"pointer", "up"}, {"x", fromX}, {"y", fromY}});
    // Gives the vanishing row time to finish; only then must a free cell have its resting look.
    steps.push_back(Wait(1.5));
    steps.push_back(Dump());
    const RunResult run = sandbox.Play(steps);
    ASSERT_EQ(run.status, 0) << run.err;
    // Twelve dumps from the moves and one at the end.
    ASSERT_EQ(run.lines.size(), 13u);
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        const json& colors = run.lines[i]["board_colors"];
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                const json& rgba = colors[r][c];
                // Dark means red, green and blue all below 60. A fully transparent cell may hold
                // such values, since nothing of it is seen; only a dark cell with some opacity
                // counts as a dark square.
                const bool dark = rgba[0] < 60 && rgba[1] < 60 && rgba[2] < 60;
                EXPECT_FALSE(dark && rgba[3] > 0) << "dump " << i << " cell " << r << "," << c;
            }
        }
    }
    const json& last = run.last();
    const std::vector<std::string> view = Rows(last["board_view"]);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            // Filled cells keep their picture's colour and are passed over; a free one must end
            // fully transparent.
            if (view[r][c] == '.') {
                EXPECT_EQ(last["board_colors"][r][c][3], 0) << r << "," << c;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BoardSizes, RowClear, ::testing::Values(8, 10),
                         [](const auto& info) { return "Board" + std::to_string(info.param); });

struct ReturnCase {
    const char* name;
    int row;  // the view anchor the piece is dropped on; -1: above the board
    int column;
};
// GoogleTest finds this function by its name and the parameter's type and uses it in failure
// messages, which otherwise would show the raw bytes of the struct. The same holds for the other
// PrintTo functions below.
void PrintTo(const ReturnCase& c, std::ostream* out) {
    *out << c.name;
}

class ReturnedDrop : public ::testing::TestWithParam<ReturnCase> {};

// Both dumps come from the same run, one before and one after the drag, so the stored values can
// be compared as a whole. Any key that changed would be caught, whether score, cell or tray.
TEST_P(ReturnedDrop, StoresNothingAndThePieceGoesBackToItsSlot) {
    const Sandbox sandbox(10);
    const auto prepare = [&] {
        // Fills the upper left five by five cells. A two-by-two piece anchored at 2,2 then lies
        // wholly on filled cells, and since no row or column is full, nothing clears by itself.
        std::vector<std::string> rows = EmptyRows(10);
        for (int r = 0; r < 5; ++r)
            rows[r].replace(0, 5, "12345");
        sandbox.SaveGame(rows, {Slot{'o', true, 2}, Slot{'L', true, 3}, Slot{'.', true, 0}}, 25);
    };
    const json rest = StateAfterPlay(sandbox, prepare);
    const json& slot = rest["tray"][0];
    // A row of -1 means there is no cell to aim at, so a plain drag replaces DropOn, which needs a
    // board anchor.
    const json drag = GetParam().row < 0 ? Drag(slot["at"][0], slot["at"][1], 0, 860)
                                         : DropOn(rest, 0, GetParam().row, GetParam().column);
    const RunResult run = sandbox.Play(Steps({PressPlay(), Dump(), drag, Wait(0.3), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json& before = run.lines[0];
    const json& after = run.lines[1];
    EXPECT_EQ(after["prefs"], before["prefs"]);
    EXPECT_EQ(after["board_view"], before["board_view"]);
    EXPECT_EQ(after["engine_board"], before["engine_board"]);
    EXPECT_TRUE(after["tray"][0]["active"]);
    // Being active is not enough: after the 0.3 s wait the piece must rest at exactly the place it
    // was taken from.
    EXPECT_EQ(after["tray"][0]["at"], before["tray"][0]["at"]);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReturnedDrop,
                         ::testing::Values(ReturnCase{"AboveTheBoard", -1, 0},
                                           ReturnCase{"OverFilledCells", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct InterruptCase {
    const char* name;
    json interruption;  // steps while the piece hovers where it would land and clear a row
    // Going to the background opens the pause panel, losing the focus alone does not; in both
    // cases the held piece must go back.
    bool pausePanelOpens;
};
void PrintTo(const InterruptCase& c, std::ostream* out) {
    *out << c.name;
}

class InterruptedDrag : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(InterruptedDrag, SendsThePieceBackAndStoresNothing) {
    const Sandbox sandbox(10);
    // Score and best start at 0, so the only points that can appear later are those of the drop
    // itself.
    const json rest = StateAfterPlay(sandbox, [&] { NearlyFullBottomRow(sandbox, 0, 0); });
    const auto [row, column] = ViewAnchor('_', 9, 7);
    // Only the start and end points of the drag are wanted. The press, the moves and the release
    // are sent one by one, because a finished drag step would leave no room for the interruption
    // between them.
    const json drop = DropOn(rest, 0, row, column)["drag"];
    const auto pointer = [](const char* action, const json& at) {
        return json{{"pointer", action}, {"x", at[0]}, {"y", at[1]}};
    };
    // A stop halfway, so the piece is dragged over in two moves before it hovers on its target.
    const json hover{(drop["from"][0].get<double>() + drop["to"][0].get<double>()) / 2,
                     (drop["from"][1].get<double>() + drop["to"][1].get<double>()) / 2};
    // The player lets go only after coming back: that release belongs to no press.
    const RunResult run = sandbox.Play(
        Steps({PressPlay(), Dump(), pointer("down", drop["from"]), pointer("move", hover),
               pointer("move", drop["to"]), Frames(2), GetParam().interruption,
               pointer("up", drop["to"]), Wait(0.5), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json& before = run.lines[0];
    const json& after = run.lines[1];
    // The bar hovered exactly where it would complete the row, and the release came at that same
    // point. If either the interruption or the late release had placed it, the score, the cells
    // and the slot would all differ here.
    EXPECT_EQ(after["prefs"], before["prefs"]);
    EXPECT_EQ(after["board_view"], before["board_view"]);
    EXPECT_EQ(after["engine_board"], before["engine_board"]);
    EXPECT_TRUE(after["tray"][0]["active"]);
    EXPECT_EQ(after["tray"][0]["at"], before["tray"][0]["at"]);
    EXPECT_EQ(Has(after["active"], "PausePanel"), GetParam().pausePanelOpens);

    // The same piece still lands where it hovered when it is dragged there again.
    const RunResult again = sandbox.Play(Steps(
        {PressPlay(), Until("OnbuttonPause"), DropOn(rest, 0, row, column), Wait(0.5), Dump()}));
    ASSERT_EQ(again.status, 0) << again.err;
    // Three cells plus ten for the row, from a score of 0.
    EXPECT_EQ(again.last()["prefs"]["SCORE"], 13);
}

INSTANTIATE_TEST_SUITE_P(
    Interruptions, InterruptedDrag,
    ::testing::Values(
        InterruptCase{"AppPaused",
                      json::array({{{"app", "pause"}}, Frames(3), {{"app", "resume"}}}), true},
        InterruptCase{"FocusLost", json::array({{{"app", "focus-lost"}}}), false}),
    [](const auto& info) { return std::string(info.param.name); });

class Restart : public ::testing::TestWithParam<int> {};

// Two runs share one store: the first plays a drop and ends, the second only presses play. Since
// the store is not prepared between them, whatever the second shows must have been stored by the
// first.
TEST_P(Restart, MidGameRestoresCellsPicturesLettersAndScoreWithoutADeal) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    const auto prepare = [&] {
        std::vector<std::string> rows = EmptyRows(n);
        // Different pictures side by side and a single cell at the right edge, so that a restore
        // which mixes up pictures, rows or columns is noticed. On an even board such as these no
        // line is near completion.
        rows[1] = "0123" + std::string(n - 4, '.');
        rows[n - 2][n - 1] = '7';
        // The third slot is already used, so a tray with a gap is restored too. The best score of
        // 300 lies well above the 124 reached here and must come back unchanged.
        sandbox.SaveGame(rows, {Slot{'o', true, 2}, Slot{'L', true, 5}, Slot{'.', false, -1}}, 120,
                         300);
    };
    const json rest = StateAfterPlay(sandbox, prepare);
    const RunResult first =
        sandbox.Play(Steps({PressPlay(), DropOn(rest, 0, 4, 4), Wait(0.5), Dump()}));
    ASSERT_EQ(first.status, 0) << first.err;
    const RunResult second = sandbox.Play(Steps({PressPlay(), Dump()}));
    ASSERT_EQ(second.status, 0) << second.err;
    const json& played = first.last();
    const json& restored = second.last();

    // The square was dealt with picture 2, and its cells in row 4, columns 4 and 5, must carry
    // that picture on the board.
    EXPECT_EQ(Rows(played["board_pictures"])[4].substr(4, 2), "22");
    // Four cells and no completed line: 120 + 4.
    EXPECT_EQ(played["prefs"]["SCORE"], 124);
    for (const char* key : {"board_view", "board_pictures", "engine_board", "engine_score"}) {
        EXPECT_EQ(restored[key], played[key]) << key;
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(restored["tray"][i]["active"], played["tray"][i]["active"]);
        // For a used slot only its being inactive matters; its old letter and picture are not
        // compared.
        if (played["tray"][i]["active"]) {
            EXPECT_EQ(restored["tray"][i]["letter"], played["tray"][i]["letter"]);
            EXPECT_EQ(restored["tray"][i]["picture"], played["tray"][i]["picture"]);
        }
    }
    EXPECT_EQ(restored["texts"]["ScoreTx"], "124");
    EXPECT_EQ(restored["texts"]["BestTx"], "300");
    // Nothing was dealt: the stored tray is the one the first run left.
    for (const char* key : {"numberPiece0", "numberPiece1", "numberPiece2", "PieceActive_0",
                            "PieceActive_1", "PieceActive_2", "PieceSprite_1", "SCORE"}) {
        EXPECT_EQ(restored["prefs"][key], played["prefs"][key]) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(BoardSizes, Restart, ::testing::Values(8, 10),
                         [](const auto& info) { return "Board" + std::to_string(info.param); });

// A run that ends in the very frame a piece lands (a script's last step, a kill) has stored
// the whole drop: on restart the piece is on the board and gone from the tray, and a tray
// it emptied gets the next triple rather than the last one again.
class EndInDropFrame : public ::testing::TestWithParam<int> {};

TEST_P(EndInDropFrame, RestartsIntoTheWholeDrop) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    // With the other two slots active the tray keeps them; with both inactive the bar is the last
    // piece, and the same drop must also lead to a new triple.
    for (const bool lastPiece : {false, true}) {
        SCOPED_TRACE(lastPiece ? "the tray's last piece" : "one of three");
        const auto prepare = [&] {
            sandbox.SaveGame(
                EmptyRows(n),
                {Slot{'_', true, 4}, Slot{'o', !lastPiece, 1}, Slot{'L', !lastPiece, 6}}, 0, 50);
        };
        const json rest = StateAfterPlay(sandbox, prepare);
        // The script stops at the drop, with neither a wait nor a dump after it. Adding one would
        // give the app further frames in which to store the drop, and the test would lose its
        // point. The result is read from the second run alone.
        const RunResult first = sandbox.Play(Steps({PressPlay(), DropOn(rest, 0, 4, 4)}));
        ASSERT_EQ(first.status, 0) << first.err;
        const RunResult second = sandbox.Play(Steps({PressPlay(), Dump()}));
        ASSERT_EQ(second.status, 0) << second.err;
        const json& restored = second.last();

        // The view anchor of the bar is its middle cell, so a drop at 4,4 covers columns 3 to 5 of
        // row 4.
        EXPECT_EQ(Rows(restored["engine_board"])[4].substr(3, 3), "###");
        EXPECT_EQ(restored["board_view"], restored["engine_board"]);
        // Three cells on an otherwise empty board complete no line, so the score is 3, in the
        // engine and in the store.
        EXPECT_EQ(restored["engine_score"], 3);
        EXPECT_EQ(restored["prefs"]["SCORE"], 3);
        if (lastPiece) {
            std::string letters;
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(restored["tray"][i]["active"]) << i;
                letters += restored["tray"][i]["letter"].get<std::string>();
            }
            // A fresh triple from the generator, not the emptied tray dealt again.
            EXPECT_NE(letters, "_oL");
        } else {
            EXPECT_FALSE(restored["tray"][0]["active"]);
            EXPECT_EQ(restored["prefs"]["PieceActive_0"], 0);
            EXPECT_EQ(restored["tray"][1]["letter"], "o");
            EXPECT_EQ(restored["tray"][2]["letter"], "L");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BoardSizes, EndInDropFrame, ::testing::Values(8, 10),
                         [](const auto& info) { return "Board" + std::to_string(info.param); });

class RestoredDeadTray : public ::testing::TestWithParam<int> {};

// None of the three saved pieces fits into single free cells, so the stored game cannot be
// continued. Pressing play must give an empty board, a score of 0 and a full tray, while the best
// score of 900 outlives the lost game.
TEST_P(RestoredDeadTray, StartsANewGame) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    sandbox.SaveGame(TwoHolesPerLine(n),
                     {Slot{'O', true, 1}, Slot{'V', true, 2}, Slot{'H', true, 3}}, 700, 900);
    const RunResult run = sandbox.Play(Steps({PressPlay(), Wait(1.0), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json& state = run.last();
    EXPECT_EQ(Rows(state["board_view"]), EmptyRows(n));
    EXPECT_EQ(Rows(state["engine_board"]), EmptyRows(n));
    EXPECT_EQ(state["prefs"]["SCORE"], 0);
    EXPECT_EQ(state["prefs"]["BestScore"], 900);
    EXPECT_EQ(state["prefs"]["GameOver"], 0);
    // This cell was filled in the saved board, whose holes in row 0 are at columns 0 and n / 2, so
    // a free mark shows that the stored cells were reset along with the view.
    EXPECT_EQ(BoardKey(state["prefs"], 0, 1), "-1");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(state["tray"][i]["active"]) << i;
    // Nothing may be left on top of the new game, neither the home overlay nor a game-over panel
    // or its blocker.
    EXPECT_EQ(state["active"].size(), 0u) << state["active"];
}

INSTANTIATE_TEST_SUITE_P(BoardSizes, RestoredDeadTray, ::testing::Values(8, 10),
                         [](const auto& info) { return "Board" + std::to_string(info.param); });

// A run that ended before its first triple arrived left the placeholder letters: the restart
// deals a real triple instead of restoring three dominoes.
class RestoredUndealtTray : public ::testing::TestWithParam<int> {};

TEST_P(RestoredUndealtTray, DealsTheFirstTriple) {
    const int n = GetParam();
    const Sandbox sandbox(n);
    sandbox.SaveGame(EmptyRows(n), {Slot{'.', true, -1}, Slot{'.', true, -1}, Slot{'.', true, -1}},
                     0, 300);
    // Written after SaveGame, whose slots take a single character each, while the placeholder has
    // two. These entries replace the letters just saved and leave the rest of the game as it is.
    sandbox.Store({{"numberPiece0", std::string("-1")},
                   {"numberPiece1", std::string("-1")},
                   {"numberPiece2", std::string("-1")}});
    // The log is part of what is tested, so the run asks for verbose output; the messages are
    // looked for in the error stream below.
    const RunResult run = sandbox.Play(Steps({PressPlay(), Wait(0.5), Dump()}), {"--verbose"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json& state = run.last();
    std::string letters;
    for (int i = 0; i < 3; ++i) {
        const std::string stored = state["prefs"]["numberPiece" + std::to_string(i)];
        // A real letter is one character long; a placeholder left in the store would have two and
        // stop the test here.
        ASSERT_EQ(stored.size(), 1u) << stored;
        EXPECT_EQ(state["tray"][i]["letter"], stored);
        EXPECT_TRUE(state["tray"][i]["active"]) << i;
        letters += stored;
    }
    // Reading just the first character of "-1" would give '-', a valid piece, in all three slots.
    // This is the mistake that the length check alone would not show once such letters were
    // stored.
    EXPECT_NE(letters, "---");
    EXPECT_NE(run.err.find("The saved tray was never dealt"), std::string::npos);
    // The undealt tray must be recognised as such, not reported as slots with unknown pieces.
    EXPECT_EQ(run.err.find("holds no known piece"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BoardSizes, RestoredUndealtTray, ::testing::Values(8, 10),
                         [](const auto& info) { return "Board" + std::to_string(info.param); });

// How the game-over panel is left, and what the player finds then.
struct LeaveCase {
    // The name of the control to wait for and click; it also becomes part of the test's name, so
    // it may hold only letters, digits and underscores.
    const char* control;
    bool home;       // the home overlay is up afterwards
    bool boardKept;  // the board and score stay; otherwise a new game has started
};

struct GameOverCase {
    int n;
    LeaveCase leave;
};
void PrintTo(const GameOverCase& c, std::ostream* out) {
    *out << c.leave.control << " on " << c.n << "x" << c.n;
}

class GameOver : public ::testing::TestWithParam<GameOverCase> {};

TEST_P(GameOver, BlocksTouchesAtOnceOpensThePanelTwoSecondsLaterAndIsLeft) {
    const int n = GetParam().n;
    const LeaveCase leave = GetParam().leave;
    const Sandbox sandbox(n);
    const auto prepare = [&] { SaveBestOneDropFromGameOver(sandbox); };
    const json rest = StateAfterPlay(sandbox, prepare);
    const RunResult run =
        sandbox.Play(Steps({PressPlay(), DropOn(rest, 0, 0, 0), Frames(2), Dump(),
                            // A touch on the tray now reaches nothing.
                            DropOn(rest, 1, 3, 3), Dump(), Wait(1.6), Dump(), Wait(0.3), Dump(),
                            Until(leave.control, 5.0), Click(leave.control), Wait(1.5), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 5u);
    const json& over = run.lines[0];
    EXPECT_EQ(over["prefs"]["GameOver"], 1);
    EXPECT_EQ(over["prefs"]["SCORE"], 501);
    EXPECT_TRUE(Has(over["active"], "pnRaycast"));
    EXPECT_FALSE(Has(over["active"], "GameOverPanel"));

    const json& touched = run.lines[1];
    EXPECT_EQ(touched["prefs"], over["prefs"]);
    EXPECT_EQ(touched["tray"][1]["at"], over["tray"][1]["at"]);
    EXPECT_TRUE(touched["tray"][1]["active"]);

    EXPECT_FALSE(Has(run.lines[2]["active"], "GameOverPanel")) << "1.8 s after the drop";
    EXPECT_TRUE(Has(run.lines[3]["active"], "GameOverPanel")) << "2.1 s after the drop";
    // The score counts up from 0 under the best the game had to beat.
    EXPECT_EQ(run.lines[3]["texts"]["textHScore"], "Best 400");
    EXPECT_LT(std::stoi(run.lines[3]["texts"]["textScore"].get<std::string>()), 501);

    const json& left = run.lines[4];
    EXPECT_FALSE(Has(left["active"], "GameOverPanel"));
    EXPECT_EQ(Has(left["active"], "HomePanel"), leave.home);
    // Play goes on with a fresh tray, unless none of its pieces fits either.
    const bool playable = AnyFits(left);
    EXPECT_EQ(Has(left["active"], "pnRaycast"), !playable);
    EXPECT_EQ(left["prefs"]["GameOver"], playable ? 0 : 1);
    EXPECT_EQ(left["prefs"]["BestScore"], 501);
    if (leave.boardKept) {
        EXPECT_EQ(left["board_view"], over["board_view"]);
        EXPECT_EQ(left["engine_board"], over["engine_board"]);
        EXPECT_EQ(left["prefs"]["SCORE"], 501);
    } else {
        EXPECT_EQ(Rows(left["board_view"]), EmptyRows(n));
        EXPECT_EQ(Rows(left["engine_board"]), EmptyRows(n));
        EXPECT_EQ(left["prefs"]["SCORE"], 0);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(left["tray"][i]["active"]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Controls, GameOver,
    ::testing::Values(GameOverCase{10, {"Continue", false, true}},
                      GameOverCase{8, {"Continue", false, true}},
                      GameOverCase{10, {"GoHome", true, false}},
                      GameOverCase{8, {"GoHome", true, false}},
                      GameOverCase{10, {"OnClickButtonReplayGameOver", false, false}},
                      GameOverCase{8, {"OnClickButtonReplayGameOver", false, false}}),
    [](const auto& info) {
        return std::string(info.param.leave.control) + "Board" + std::to_string(info.param.n);
    });

// What counts as the player watching the screen, which holds a window's screensaver off:
// a press in progress, a piece or the bomb held by keys however long, and the game-over
// sequence, each until two seconds after; an idle board is not watched, drifting clouds
// and all.
TEST(Watching, HeldPiecesAndTheGameOverHoldTheScreenAndIdleLetsItGo) {
    const Sandbox sandbox(10);
    const auto prepare = [&] { SaveBestOneDropFromGameOver(sandbox); };
    const json rest = StateAfterPlay(sandbox, prepare);
    const json& bar = rest["tray"][2]["at"];
    const json key1 = {{"key", "1"}};
    const json keyB = {{"key", "b"}};
    const json escape = {{"key", "escape"}};
    const json enter = {{"key", "enter"}};
    const json down = {{"pointer", "down"}, {"x", bar[0]}, {"y", bar[1]}};
    const json up = {{"pointer", "up"}, {"x", bar[0]}, {"y", bar[1]}};
    const RunResult run = sandbox.Play(Steps({PressPlay(), Wait(2.5), Dump(),  // 0 idle
                                              down,        Wait(3.0), Dump(),  // 1 pressed
                                              up,          Wait(1.5), Dump(),  // 2 lingers
                                              Wait(1.0),   Dump(),             // 3 let go
                                              keyB,        Wait(3.0), Dump(),  // 4 bomb aimed
                                              escape,      Wait(2.5), Dump(),  // 5 put back
                                              key1,        Wait(3.0), Dump(),  // 6 piece held
                                              enter,       Wait(2.5), Dump(),  // 7 game over
                                              Wait(2.6),   Dump()}));          // 8 panel idle
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 9u);
    const bool expected[] = {false, true, true, false, true, false, true, true, false};
    for (std::size_t i = 0; i < run.lines.size(); ++i)
        EXPECT_EQ(run.lines[i]["watching"], expected[i]) << "dump " << i;
    EXPECT_FALSE(run.lines[4]["keys"]["bomb"].is_null()) << "the bomb was not picked up";
    EXPECT_FALSE(run.lines[6]["keys"]["held"].is_null()) << "no piece was lifted";
    EXPECT_EQ(run.lines[7]["prefs"]["GameOver"], 1);
    // The panel is up from two seconds after the drop; it is the sequence that holds the
    // screen, and only until its end.
    EXPECT_TRUE(Has(run.lines[7]["active"], "GameOverPanel"));
    EXPECT_TRUE(Has(run.lines[8]["active"], "GameOverPanel"));
}

// A new game started while the game-over panel is still on its way (the app sent to the
// background within the 2 s, then replay or home and play from the pause panel) leaves no
// panel and no blocker over the fresh board.
struct NewGameCase {
    const char* name;
    json steps;
};
void PrintTo(const NewGameCase& c, std::ostream* out) {
    *out << c.name;
}

class NewGameDuringGameOver : public ::testing::TestWithParam<NewGameCase> {};

TEST_P(NewGameDuringGameOver, LeavesNoPanelOrBlocker) {
    const int n = 10;
    const Sandbox sandbox(n);
    const auto prepare = [&] { SaveBestOneDropFromGameOver(sandbox); };
    const json rest = StateAfterPlay(sandbox, prepare);
    const RunResult run =
        sandbox.Play(Steps({PressPlay(), DropOn(rest, 0, 0, 0), Frames(2), json{{"app", "pause"}},
                            json{{"app", "resume"}}, Until("OnButtonReplay", 2.0), GetParam().steps,
                            Wait(3.0), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json& state = run.last();
    EXPECT_FALSE(Has(state["active"], "GameOverPanel"));
    EXPECT_FALSE(Has(state["active"], "pnRaycast"));
    EXPECT_EQ(state["prefs"]["GameOver"], 0);
    EXPECT_EQ(Rows(state["board_view"]), EmptyRows(n));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(state["tray"][i]["active"]) << i;
}

INSTANTIATE_TEST_SUITE_P(Paths, NewGameDuringGameOver,
                         ::testing::Values(NewGameCase{"Replay", Steps({Click("OnButtonReplay")})},
                                           NewGameCase{"HomeThenPlay", Steps({Click("OnButtonHome"),
                                                                              PressPlay()})}),
                         [](const auto& info) { return std::string(info.param.name); });

// A game has one continue: with adverts off it is free, after it the game-over panel offers
// none, and a restart does not give it back; a new game does.
TEST(ContinueRules, OnePerGameAcrossARestart) {
    const int n = 10;
    const Sandbox sandbox(n);
    const auto prepare = [&] { SaveBestOneDropFromGameOver(sandbox); };
    const json rest = StateAfterPlay(sandbox, prepare);
    const auto over = [&](const json& state) {
        return Steps({DropOn(state, 0, 0, 0), Wait(2.5), Until("buttons", 5.0)});
    };
    const RunResult first =
        sandbox.Play(Steps({PressPlay(), over(rest), Click("Continue"), Wait(0.5), Dump()}));
    ASSERT_EQ(first.status, 0) << first.err;
    const json& continued = first.last();
    EXPECT_EQ(continued["prefs"]["ContinueUsed"], 1);
    EXPECT_EQ(continued["prefs"]["GameOver"], 0);
    EXPECT_FALSE(Has(continued["active"], "GameOverPanel"));
    std::vector<std::string> board = Rows(rest["board_view"]);
    board[0][0] = '#';
    EXPECT_EQ(Rows(continued["board_view"]), board) << "the board is kept";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(continued["tray"][i]["active"]) << i;

    // The stored game, over again: the panel opens without its continue, now and after a
    // restart.
    sandbox.Store({{"GameOver", 1}});
    const RunResult again = sandbox.Play(Steps({PressPlay(), Wait(0.2), Dump()}));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.last()["prefs"]["ContinueUsed"], 0) << "a stored game over starts a new game";

    prepare();
    sandbox.Store({{"ContinueUsed", 1}});
    const RunResult used =
        sandbox.Play(Steps({PressPlay(), over(rest), Dump(), Click("OnClickButtonReplayGameOver"),
                            Wait(1.5), Dump()}));
    ASSERT_EQ(used.status, 0) << used.err;
    EXPECT_TRUE(Has(used.lines[0]["active"], "GameOverPanel"));
    EXPECT_TRUE(used.lines[0]["texts"].contains("textHScore")) << "the buttons are up";
    EXPECT_FALSE(used.lines[0]["texts"].contains("Continue/Label")) << used.lines[0]["texts"];
    EXPECT_EQ(used.last()["prefs"]["ContinueUsed"], 0) << "a new game clears it";
}

// With adverts on, the continue is the reward of a rewarded video watched to its end; a
// skipped, failed or unavailable video gives the player a notice and no continue.
struct VideoCase {
    const char* name;
    // Written to a file and given to the app as its advert network: how long loading takes, when
    // the reward is earned, and whether a video is there or fails to show.
    json network;
    json watch;  // steps after the continue control was pressed
    bool continued;
    // Null when no message may appear.
    const char* notice;
};
void PrintTo(const VideoCase& c, std::ostream* out) {
    *out << c.name;
}

class ContinueVideo : public ::testing::TestWithParam<VideoCase> {};

TEST_P(ContinueVideo, OnlyAFinishedVideoContinues) {
    const VideoCase& param = GetParam();
    const int n = 10;
    const Sandbox sandbox(n);
    const auto prepare = [&] { SaveBestOneDropFromGameOver(sandbox); };
    const json rest = StateAfterPlay(sandbox, prepare);
    const auto network = sandbox.root() / "ads.json";
    std::ofstream(network) << param.network.dump();
    const RunResult run =
        sandbox.Play(Steps({PressPlay(), DropOn(rest, 0, 0, 0), Wait(2.5), Until("buttons", 5.0),
                            Click("Continue"), param.watch, Wait(0.5), Dump()}),
                     {"--ad-network", network.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const json& state = run.last();
    EXPECT_EQ(state["prefs"].value("ContinueUsed", 0), param.continued ? 1 : 0);
    EXPECT_EQ(Has(state["active"], "GameOverPanel"), !param.continued);
    if (param.notice) {
        EXPECT_TRUE(Has(state["active"], "ConfirmPopup")) << state["active"];
        EXPECT_EQ(state["texts"].value("textMessage", ""), param.notice);
    } else {
        EXPECT_FALSE(Has(state["active"], "ConfirmPopup")) << state["texts"].dump();
    }
}

// The waits are set against reward_after. In the finished case the video is closed at least 1.2 s
// in, past the reward at 1.0 s; in the skipped case about 0.5 s in, far short of 3.0 s. The other
// two never show a video, so there is nothing to close and a few frames are enough for the notice.
// Changing one of these times means checking its partner.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ContinueVideo,
    ::testing::Values(VideoCase{"Finished",
                                {{"latency", 0.1}, {"reward_after", 1.0}},
                                Steps({Until("AdClose", 2.0), Wait(1.2), Click("AdClose")}),
                                true,
                                nullptr},
                      VideoCase{"Skipped",
                                {{"latency", 0.1}, {"reward_after", 3.0}},
                                Steps({Until("AdClose", 2.0), Wait(0.5), Click("AdClose")}),
                                false,
                                "you have to watch until ending video"},
                      VideoCase{"Failed",
                                {{"latency", 0.1}, {"fail_to_show", true}},
                                Steps({Frames(5)}),
                                false,
                                "Watching ad failed. Try again!"},
                      VideoCase{"NotReady",
                                {{"latency", 0.1}, {"fill", false}},
                                Steps({Frames(5)}),
                                false,
                                "Video not available now. Wait a second and Try again!"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PauseCase {
    const char* name;
    json opening;
};
void PrintTo(const PauseCase& c, std::ostream* out) {
    *out << c.name;
}

class Pause : public ::testing::TestWithParam<PauseCase> {};

// However the panel was opened, it must look the same and close the same way. The first dump is
// taken while it is up, the second after its continue button was clicked.
TEST_P(Pause, OpensThePausePanelAndContinueClosesIt) {
    const Sandbox sandbox(10);
    NearlyFullBottomRow(sandbox, 10, 10);
    const RunResult run = sandbox.Play(
        Steps({PressPlay(), GetParam().opening, Frames(2), Dump(), Until("OnButtonContinue", 2.0),
               Wait(0.2), Click("OnButtonContinue"), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.lines[0]["active"], "PausePanel"));
    EXPECT_EQ(run.lines[0]["texts"]["PauseTitle"], "Paused");
    EXPECT_FALSE(Has(run.lines[1]["active"], "PausePanel"));
}

INSTANTIATE_TEST_SUITE_P(
    Openings, Pause,
    ::testing::Values(
        PauseCase{"AppSentToTheBackground", json::array({{{"app", "pause"}}, {{"app", "resume"}}})},
        PauseCase{"PauseButton", json::array({Until("OnbuttonPause"), Click("OnbuttonPause")})}),
    [](const auto& info) { return std::string(info.param.name); });

struct SoundCase {
    const char* name;
    // The stored value is inverted: 0 means that sounds are on.
    int stored;       // the "Sound" switch before the run (1 = off)
    bool switchOff;   // turned off on the pause panel before the drop
    bool heardAfter;  // the drop and its line clear make sounds
};
void PrintTo(const SoundCase& c, std::ostream* out) {
    *out << c.name;
}

class Sound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(Sound, OffSilencesEveryEffect) {
    const SoundCase c = GetParam();
    const Sandbox sandbox(10);
    // The switch is stored as part of the preparation, which StateAfterPlay runs twice, so the
    // real run starts with the same setting as the one that supplied the positions.
    const auto prepare = [&] {
        NearlyFullBottomRow(sandbox, 0, 0);
        sandbox.Store({{"Sound", c.stored}});
    };
    const json rest = StateAfterPlay(sandbox, prepare);
    // The panel's box pops in; a tap lands once it stands still.
    const json toggle = c.switchOff
                            ? Steps({Click("OnbuttonPause"), Until("OnButtonSound", 2.0), Wait(0.2),
                                     Click("OnButtonSound"), Click("OnButtonContinue")})
                            : json::array();
    const auto [row, column] = ViewAnchor('_', 9, 7);
    // The first dump comes after the optional switching and before the drop, so it separates the
    // sounds of the drop from everything earlier. When nothing is switched, the empty array adds
    // no steps.
    const RunResult run = sandbox.Play(Steps({PressPlay(), Until("OnbuttonPause"), toggle, Dump(),
                                              DropOn(rest, 0, row, column), Wait(1.0), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json& before = run.lines[0];
    const json& after = run.lines[1];
    // 3 + 10 from a score of 0. The test stops here otherwise, because silence after a drop that
    // did not land or clear would say nothing about the switch.
    ASSERT_EQ(after["prefs"]["SCORE"], 13) << "the drop must clear the row";
    // The app counts its sounds from the start of the run, so only the difference belongs to the
    // drop. When the sound is switched off midway, the count before it may well be above 0.
    const int heard = after["sounds_played"].get<int>() - before["sounds_played"].get<int>();
    if (c.heardAfter) {
        EXPECT_GE(heard, 2) << "put and clear";
    } else {
        EXPECT_EQ(heard, 0);
        // The switch must still be stored as off after the drop, also when it was changed on the
        // panel and not in the store.
        EXPECT_EQ(after["prefs"]["Sound"], 1);
    }
    // Off from the start: not even the play button's click or the board's intro.
    if (c.stored == 1) {
        EXPECT_EQ(before["sounds_played"], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Sound,
                         ::testing::Values(SoundCase{"On", 0, false, true},
                                           SoundCase{"StoredOff", 1, false, false},
                                           SoundCase{"SwitchedOffOnThePausePanel", 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plinkora::e2e
