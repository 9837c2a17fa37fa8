/*
 * Drives the game controller through starts, drops, deals, game overs, app pauses and damaged
 * saves, and checks that the cells on view, the engine's board, the stored keys and the score stay
 * in step. A typical test stores a game, builds the scene, presses play, lets some frames pass and
 * then drags a piece. Triples are made by workers, so a new tray is checked after Deliver, which
 * waits for them and runs the frame that applies the result. Time is simulated, with 120 frames to
 * two seconds, which lets waits be checked as exact frame counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/DataMatrix.h"
#include "tests/gameplay/GameScene.h"

namespace plinkora::testing {
namespace {

using platform::Prefs;
using Rows = std::vector<std::string>;

// Counts the generator requests that reach the engine from now on.
std::shared_ptr<std::atomic<int>> CountRequests(GameScene& scene, Triple triple) {
    // The counter is atomic because requests are answered on worker threads, and shared because
    // the source keeps using it even where a caller drops the returned pointer. Installing this
    // source also fixes the answer: each later request gets the same triple. Requests made before
    // the call are not counted, so where a test places the call decides what it measures.
    auto count = std::make_shared<std::atomic<int>>(0);
    scene.controller->BackEnd->SetTripleSource(
        [count, triple](const GameTessaroCore::GameBoard&, bool) {
            ++*count;
            return triple;
        });
    return count;
}

// Gives the size of a piece as the number of 1 entries in its matrix, for comparison with the
// cells that a tray piece or the pool really holds.
int CellCount(char letter) {
    int cells = 0;
    for (const auto& row : GameTessaroCore::DataMatrix::PiecesesDic.at(letter).matrix) {
        cells += static_cast<int>(std::count(row.begin(), row.end(), 1));
    }
    return cells;
}

TEST(GameControllerStart, FirstLaunchDealsThreePiecesIntoEverySlot) {
    GameScene scene(10);
    scene.Build();

    EXPECT_EQ(Prefs::GetInt("firstTimePlay"), 1);
    EXPECT_EQ(Prefs::GetInt("GameOver"), 0);
    EXPECT_EQ(scene.SavedKeys(), Rows(10, std::string(10, '.')));

    // This test installs no triple source, so the letters are the generator's own choice. They are
    // therefore compared with patternsChar, and the pictures only with their valid range.
    scene.Deliver();
    const auto triple = scene.controller->BackEnd->patternsChar;
    ASSERT_TRUE(triple.has_value());
    EXPECT_EQ(scene.TrayLetters(), std::string(triple->begin(), triple->end()));
    EXPECT_EQ(scene.controller->Replay, 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const PieceController& piece = scene.piece(i);
        EXPECT_TRUE(piece.gameObject().activeSelf());
        EXPECT_EQ(piece.numberBlock, (*triple)[i]);
        EXPECT_EQ(Prefs::GetInt(SavedGameKeys::PieceActive(i)), 1);
        const int picture = Prefs::GetInt(SavedGameKeys::PiecePicture(i));
        EXPECT_GE(picture, 0);
        EXPECT_LT(picture, GameScene::kPictures);
        EXPECT_EQ(piece.NumberSPrite, picture);
        EXPECT_EQ(static_cast<int>(piece.listOnePiece.size()), CellCount((*triple)[i]));
        for (const auto& cell : piece.listOnePiece) {
            EXPECT_EQ(cell->GetComponent<platform::Image>()->sprite, GameScene::Picture(picture));
        }
    }
}

TEST(GameControllerStart, RestartMidGameRestoresBoardScoreAndTrayWithoutADeal) {
    GameScene scene(8);
    const Rows saved{
        "........",  //
        "..3.....",  //
        "..3.....",  //
        "........",  //
        "........",  //
        "....11..",  //
        "........",  //
        "0000000.",  //
    };
    scene.SaveGame(saved, {{{'L', true, 3}, {'o', false, -1}, {'i', true, 5}}}, 57, 90);
    scene.Build();
    const auto requests = CountRequests(scene, {'.', '.', '.'});

    // Both boards report a filled cell as '#', whatever its picture, so the saved digits 0, 1 and
    // 3 all turn into the same mark here. The last row holds seven of eight cells, one short of a
    // line, and has to come back as it was.
    const Rows filled{
        "........", "..#.....", "..#.....", "........",
        "........", "....##..", "........", "#######.",
    };
    EXPECT_EQ(scene.EngineRows(), filled);
    EXPECT_EQ(scene.controller->BackEnd->GetScore(), 57);
    EXPECT_EQ(scene.Occupancy(), filled);
    EXPECT_EQ(scene.score->ScoreTx->text, "57");
    EXPECT_EQ(scene.score->BestTx->text, "90");

    scene.controller->StartPlayGame();
    scene.Frames(3);
    // Waiting for the workers makes the zero below meaningful: a request still under way would
    // otherwise be missed.
    scene.controller->BackEnd->WaitForWorkers();
    EXPECT_EQ(*requests, 0);
    EXPECT_EQ(scene.controller->Replay, 1);
    EXPECT_TRUE(scene.piece(0).gameObject().activeSelf());
    EXPECT_EQ(scene.piece(0).numberBlock, 'L');
    EXPECT_EQ(scene.piece(0).NumberSPrite, 3);
    EXPECT_FALSE(scene.piece(1).gameObject().activeSelf());
    EXPECT_TRUE(scene.piece(2).gameObject().activeSelf());
    EXPECT_EQ(scene.piece(2).numberBlock, 'i');
    EXPECT_EQ(scene.piece(2).NumberSPrite, 5);
    EXPECT_EQ(scene.Logged("Log event scene main"), 1);

    // Pressing play again later only resumes what is on screen.
    scene.controller->StartPlayGame();
    scene.controller->BackEnd->WaitForWorkers();
    EXPECT_EQ(*requests, 0);
}

// The filled cells form a checkerboard, so a tray of two 'O' pieces is stuck from the start. The
// controller is expected to go straight to a new game, with one request, no blocker and no
// game-over panel, and to keep the best score of 40 while the score returns to 0.
TEST(GameControllerStart, RestoredTrayWithNoLegalMoveStartsANewGameOnce) {
    GameScene scene(8);
    // No 3 × 3 square is free anywhere.
    scene.SaveGame({"0.0.0.0.", ".0.0.0.0", "0.0.0.0.", ".0.0.0.0", "0.0.0.0.", ".0.0.0.0",
                    "0.0.0.0.", ".0.0.0.0"},
                   {{{'O', true, 1}, {'O', true, 2}, {'O', false, -1}}}, 32, 40);
    scene.Build();
    const auto requests = CountRequests(scene, {'i', '-', '.'});

    scene.controller->StartPlayGame();
    EXPECT_EQ(scene.controller->Replay, 3);
    EXPECT_FALSE(scene.pnRaycast->raycastTarget);
    scene.Deliver();
    // A game over opens its panel 120 frames after the blocker goes up, so 130 frames are enough
    // to expose one that was scheduled by mistake.
    scene.Frames(130);

    EXPECT_EQ(*requests, 1);
    EXPECT_EQ(scene.Occupancy(), Rows(8, std::string(8, '.')));
    EXPECT_EQ(scene.EngineRows(), Rows(8, std::string(8, '.')));
    EXPECT_EQ(scene.SavedKeys(), Rows(8, std::string(8, '.')));
    EXPECT_EQ(Prefs::GetInt("SCORE"), 0);
    EXPECT_EQ(Prefs::GetInt("BestScore"), 40);
    EXPECT_EQ(scene.TrayLetters(), "i-.");
    EXPECT_FALSE(scene.gameOverPanel->gameObject().activeSelf());
    EXPECT_EQ(Prefs::GetInt("GameOver"), 0);
}

TEST(GameControllerStart, PlayAfterAStoredGameOverStartsAFreshGame) {
    GameScene scene(10);
    scene.SaveGame({"1111111111", "22"}, {{{'O', true, 1}, {'O', true, 2}, {'O', true, 3}}}, 120,
                   300);
    // SaveGame stores a game in progress, with the game-over key at 0, so the flag has to be
    // raised after it and before Build starts the scene.
    Prefs::SetInt("GameOver", 1);
    scene.Build();
    const auto requests = CountRequests(scene, {'l', 'j', 'T'});

    scene.controller->StartPlayGame();
    EXPECT_EQ(Prefs::GetInt("GameOver"), 0);
    EXPECT_EQ(Prefs::GetInt("SCORE"), 0);
    EXPECT_EQ(scene.controller->BackEnd->GetScore(), 0);
    EXPECT_EQ(scene.Occupancy(), Rows(10, std::string(10, '.')));
    scene.Deliver();

    EXPECT_EQ(*requests, 1);
    EXPECT_EQ(scene.TrayLetters(), "ljT");
    EXPECT_EQ(scene.SavedKeys(), Rows(10, std::string(10, '.')));
    EXPECT_EQ(scene.EngineRows(), Rows(10, std::string(10, '.')));
    EXPECT_EQ(Prefs::GetInt("BestScore"), 300);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(scene.piece(i).gameObject().activeSelf());
}

// One drop and its outcome: n is the side of the board, row and column are where the piece is
// anchored, and bonus is the whole gain, placed cells included. The anchor need not be the piece's
// first cell: '_' at (9, 1) fills columns 0 to 2, while 'o' at (6, 6) fills rows and columns 6 and
// 7.
struct ClearCase {
    const char* name;
    int n;
    Rows board;
    char letter;
    int row;
    int column;
    int bonus;
    Rows after;
};

class GameControllerDrop : public ::testing::TestWithParam<ClearCase> {};

TEST_P(GameControllerDrop, ScoresCellsPlusTheLineBonus) {
    const ClearCase& c = GetParam();
    GameScene scene(c.n);
    // The two single cells left in the tray keep a move open and the triple unfinished, so neither
    // a game over nor a new deal disturbs the result. The best score of 510 lies just above the
    // score of 500, which covers both outcomes: a gain of 5 leaves it at 510, and a gain of 13
    // lifts it to 513.
    scene.SaveGame(c.board, {{{c.letter, true, 4}, {'.', true, 0}, {'.', true, 0}}}, 500, 510);
    scene.Build();
    scene.controller->StartPlayGame();
    scene.Frames(30);

    scene.Drop(0, c.row, c.column);
    scene.Settle();

    EXPECT_EQ(scene.Logged("Drop"), 1);
    EXPECT_EQ(scene.score->GetScoreBonus(), c.bonus);
    EXPECT_EQ(Prefs::GetInt("SCORE"), 500 + c.bonus);
    EXPECT_EQ(Prefs::GetInt("BestScore"), std::max(510, 500 + c.bonus));
    EXPECT_EQ(scene.controller->BackEnd->GetScore(), 500 + c.bonus);
    EXPECT_EQ(scene.Occupancy(), c.after);
    EXPECT_EQ(scene.EngineRows(), c.after);
    // The view and the engine each work out the cleared lines, and an error containing this word
    // is logged when their boards differ after a drop.
    EXPECT_EQ(scene.LoggedContaining("disagree", platform::LogLevel::Error), 0);
    EXPECT_FALSE(scene.piece(0).gameObject().activeSelf());
    EXPECT_EQ(Prefs::GetInt("PieceActive_0"), 0);
    EXPECT_EQ(Prefs::GetInt("PieceSprite_0"), -1);
}

// The line bonuses expected in these tests fit N × L × (L + 1) / 2 for L lines on a board of side
// N: one line on 10 × 10 gives 10, two give 30, and three on 8 × 8 give 48. In the second case the
// square completes rows 6 and 7 and column 6, so the gain is 4 + 48 = 52.
INSTANTIATE_TEST_SUITE_P(
    Lines, GameControllerDrop,
    ::testing::Values(ClearCase{"OneRowOn10x10",
                                10,
                                {"..........", "..........", "..........", "..........",
                                 "..........", "..........", "..........", "..........",
                                 "..........", "...1111111"},
                                '_',
                                9,
                                1,
                                3 + 10,
                                Rows(10, std::string(10, '.'))},
                      ClearCase{"TwoRowsAndAColumnOn8x8",
                                8,
                                {"......2.", "......2.", "......2.", "......2.", "......2.",
                                 "......2.", "333333..", "333333.."},
                                'o',
                                6,
                                6,
                                4 + 48,
                                Rows(8, std::string(8, '.'))},
                      ClearCase{"NoLineOn8x8",
                                8,
                                {"........"},
                                'L',
                                3,
                                3,
                                5,
                                {"........", "........", "...#....", "...#....", "...###..",
                                 "........", "........", "........"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameControllerDrop, FloatingTextGoesToTheFirstClearedLineAndTheMiddle) {
    struct Case {
        int n;
        Rows board;
        char letter;
        int row, column;
        platform::Vec2 text;
    };
    // The expected pair is a row followed by a column, not a point on the screen: clearing row 4
    // on a board of 10 gives (4, 5), and clearing column 1 on a board of 8 gives (4, 1). Rows that
    // are short or left out are stored as free cells, so the column case still needs both cells of
    // the 'i', in rows 6 and 7.
    const std::vector<Case> cases{
        // A row alone: the middle column N / 2.
        {10, {"", "", "", "..........", "...1111111"}, '_', 4, 1, {4.0f, 5.0f}},
        // A column alone on 8 × 8: the middle row 4.
        {8, {".1", ".1", ".1", ".1", ".1", ".1", ".."}, 'i', 6, 1, {4.0f, 1.0f}},
        // A drop that clears nothing has no text.
        {8, {""}, 'o', 2, 2, {-1.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        GameScene scene(c.n);
        scene.SaveGame(c.board, {{{c.letter, true, 0}, {'.', true, 0}, {'.', true, 0}}}, 0);
        scene.Build();
        scene.controller->StartPlayGame();
        scene.Frames(30);
        scene.Drop(0, c.row, c.column);
        EXPECT_EQ(scene.controller->PositionEatText(), c.text);
    }
}

// A board with one gap per row and column, on the diagonal: the single cell closes row 0 and
// column 0, and no 3 × 3 square is free afterwards.
GameScene& GameOverBoard(GameScene& scene) {
    Rows rows(10, std::string(10, '5'));
    for (int i = 0; i < 10; ++i)
        rows[i][i] = '.';
    // The single cell keeps the game alive at the start, since it fits any gap while the two 'O'
    // pieces fit nowhere. Dropping it at (0, 0) places 1 cell and clears two lines for 30, so the
    // score goes from 90 to 121, below the best of 200. Only the two 'O' pieces are then left, and
    // the game ends.
    scene.SaveGame(rows, {{{'.', true, 0}, {'O', true, 1}, {'O', true, 2}}}, 90, 200);
    scene.Build();
    scene.controller->StartPlayGame();
    scene.Frames(30);
    return scene;
}

TEST(GameControllerGameOver, BlocksTouchesAtOnceAndOpensThePanelTwoSecondsLater) {
    GameScene scene(10);
    GameOverBoard(scene);
    ASSERT_EQ(scene.controller->Replay, 1);

    scene.Drop(0, 0, 0);
    int frames = 0;
    // Single steps find the frame in which the blocker is up, where the count to the panel begins.
    // The limits of 10 and 200 make a scene that never gets there fail instead of looping forever.
    while (!scene.pnRaycast->raycastTarget && frames < 10) {
        scene.Frames(1);
        ++frames;
    }
    ASSERT_TRUE(scene.pnRaycast->raycastTarget);
    EXPECT_EQ(Prefs::GetInt("GameOver"), 1);
    EXPECT_EQ(Prefs::GetInt("SCORE"), 90 + 1 + 30);

    int untilPanel = 0;
    while (!scene.gameOverPanel->gameObject().activeSelf() && untilPanel < 200) {
        scene.Frames(1);
        ++untilPanel;
    }
    EXPECT_EQ(untilPanel, 120);
    // The panel counts the score up from 0; it is the one place the score shows.
    EXPECT_EQ(scene.gameOverPanel->targetScore, 121.0f);
    EXPECT_EQ(scene.gameOverPanel->textScore->text, "0");
    EXPECT_EQ(scene.audio.PlayedCount(scene.sound->GameOverSound), 1);
    EXPECT_EQ(scene.Logged("Show Full Banner Ads"), 0);
    // At 60 frames a second, the advertisement may follow the panel by up to 0.8 seconds, but must
    // not come in the same frame.
    scene.Frames(48);
    EXPECT_EQ(scene.Logged("Show Full Banner Ads"), 1);
}

TEST(GameControllerGameOver, ABlockedTrayIgnoresTouches) {
    GameScene scene(10);
    GameOverBoard(scene);
    scene.Drop(0, 0, 0);
    scene.Frames(2);
    ASSERT_TRUE(scene.pnRaycast->raycastTarget);

    // A drag on a remaining tray piece now lands on the blocker, not on the piece.
    const platform::Vec3 rest = scene.piece(1).gameObject().position();
    EXPECT_EQ(scene.runtime.HitTest(rest.xy()), &scene.pnRaycast->gameObject());
}

// The ways out of a game over. Continue keeps the board and the score and replaces only the tray,
// while the other three start a new game; GoHome also shows the home overlay.
enum class Leave { Continue, GoHome, ClickReplay, UpReplay };

struct LeaveCase {
    const char* name;
    Leave action;
    bool newGame;
    bool homeShown;
};

class GameControllerLeaveGameOver : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(GameControllerLeaveGameOver, ClearsTheStoredGameOverAndGoesOn) {
    const LeaveCase& c = GetParam();
    GameScene scene(10);
    GameOverBoard(scene);
    scene.Drop(0, 0, 0);
    scene.Frames(125);
    ASSERT_TRUE(scene.gameOverPanel->gameObject().activeSelf());
    // Taken after the drop has cleared row 0 and column 0, since this is the board that Continue
    // has to leave untouched.
    const Rows boardAtGameOver = scene.Occupancy();
    // Installed only now, so that just the request made by the chosen action is counted. The three
    // pieces are small enough for the cleared row and column, so the game does not end again after
    // a Continue.
    const auto requests = CountRequests(scene, {'.', 'i', 'o'});

    switch (c.action) {
        case Leave::Continue:
            scene.gameOverPanel->Continue();
            break;
        case Leave::GoHome:
            scene.gameOverPanel->GoHome();
            break;
        case Leave::ClickReplay:
            scene.controller->OnClickButtonReplayGameOver();
            break;
        case Leave::UpReplay:
            scene.controller->OnUpButtonReplayGameOver();
            break;
    }
    // Replay through the button's release hides the panel after 66 frames, as
    // ReplayHidesThePanelAfterItsWaits measures, so 70 frames take it past its waits. Deliver then
    // brings in the tray before anything is checked.
    scene.Frames(70);
    scene.Deliver();
    scene.Frames(3);

    EXPECT_EQ(*requests, 1);
    EXPECT_EQ(Prefs::GetInt("GameOver"), 0);
    EXPECT_FALSE(scene.gameOverPanel->gameObject().activeSelf());
    EXPECT_FALSE(scene.pnRaycast->raycastTarget);
    EXPECT_EQ(scene.home->gameObject().activeSelf(), c.homeShown);
    EXPECT_EQ(scene.TrayLetters(), ".io");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(scene.piece(i).gameObject().activeSelf());
    EXPECT_EQ(Prefs::GetInt("BestScore"), 200);
    if (c.newGame) {
        EXPECT_EQ(scene.Occupancy(), Rows(10, std::string(10, '.')));
        EXPECT_EQ(scene.EngineRows(), Rows(10, std::string(10, '.')));
        EXPECT_EQ(Prefs::GetInt("SCORE"), 0);
    } else {
        EXPECT_EQ(scene.Occupancy(), boardAtGameOver);
        EXPECT_EQ(scene.EngineRows(), boardAtGameOver);
        EXPECT_EQ(Prefs::GetInt("SCORE"), 121);
    }
}

INSTANTIATE_TEST_SUITE_P(Panel, GameControllerLeaveGameOver,
                         ::testing::Values(LeaveCase{"Continue", Leave::Continue, false, false},
                                           LeaveCase{"GoHome", Leave::GoHome, true, true},
                                           LeaveCase{"ClickReplay", Leave::ClickReplay, true,
                                                     false},
                                           LeaveCase{"UpReplay", Leave::UpReplay, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameControllerGameOver, AContinueWhoseFreshTrayStillDoesNotFitEndsTheGameAgain) {
    GameScene scene(10);
    GameOverBoard(scene);
    scene.Drop(0, 0, 0);
    scene.Frames(125);
    // Only the fixed answer matters here, so the counter is dropped. Three 'O' pieces cannot fit:
    // outside the cleared row 0 and column 0 only cells on the diagonal are free, and each 3 × 3
    // square covers others.
    CountRequests(scene, {'O', 'O', 'O'});

    scene.gameOverPanel->Continue();
    scene.Deliver();
    EXPECT_TRUE(scene.pnRaycast->raycastTarget);
    EXPECT_EQ(Prefs::GetInt("GameOver"), 1);
    scene.Frames(30);
    // Every new piece is drawn as not placeable, including those rebuilt over a dimmed one.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(scene.piece(i).canPut);
        for (const auto& cell : scene.piece(i).listOnePiece) {
            EXPECT_FLOAT_EQ(cell->GetComponent<platform::Image>()->color.a, 0.3f);
        }
    }
    // With the 30 frames above and the one in Deliver, this makes 131 frames since the new game
    // over could begin, more than the 120 the panel waits.
    scene.Frames(100);
    EXPECT_TRUE(scene.gameOverPanel->gameObject().activeSelf());
}

TEST(GameControllerGameOver, ReplayHidesThePanelAfterItsWaits) {
    GameScene scene(10);
    GameOverBoard(scene);
    scene.Drop(0, 0, 0);
    scene.Frames(125);
    CountRequests(scene, {'.', 'i', 'o'});

    scene.controller->OnUpButtonReplayGameOver();
    EXPECT_EQ(scene.Logged("Log Event main Scene"), 1);
    // Both waits are checked to the frame. The mode is still 1 after 5 frames and becomes 3 in the
    // 6th, and the panel is still up 59 frames later and hidden in the 60th. That is 0.1 seconds,
    // then one second.
    scene.Frames(5);
    EXPECT_EQ(scene.controller->Replay, 1);
    scene.Frames(1);
    EXPECT_EQ(scene.controller->Replay, 3);
    scene.Frames(59);
    EXPECT_TRUE(scene.gameOverPanel->gameObject().activeSelf());
    scene.Frames(1);
    EXPECT_FALSE(scene.gameOverPanel->gameObject().activeSelf());
    EXPECT_FALSE(scene.pnRaycast->raycastTarget);
}

// What is in the way when the app is paused. The pause panel is expected only if the game-over
// panel, the home overlay and the item flag are all off; each of the other cases sets one of them,
// so that it has to hold the panel back by itself.
struct PauseCase {
    const char* name;
    bool gameOverPanelUp;
    bool homeUp;
    bool usingItem;
    bool pausePanelOpens;
};

class GameControllerAppPause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(GameControllerAppPause, OpensThePausePanelOnlyDuringPlay) {
    const PauseCase& c = GetParam();
    GameScene scene(8);
    scene.Build();
    scene.gameOverPanel->gameObject().SetActive(c.gameOverPanelUp);
    scene.home->gameObject().SetActive(c.homeUp);
    // The flag is static and does not belong to the scene, so each case sets it explicitly.
    Context::isUsingItem = c.usingItem;

    scene.events.Push({platform::PlatformEvent::Type::AppPause, {}});
    scene.events.EndFrame();
    scene.Frames(1);
    EXPECT_EQ(scene.pause->PausePanel->activeSelf(), c.pausePanelOpens);
    EXPECT_EQ(scene.Logged("Pause ----------------------"), c.pausePanelOpens ? 1 : 0);

    scene.events.Push({platform::PlatformEvent::Type::AppResume, {}});
    scene.events.EndFrame();
    scene.Frames(1);
    // The item's video is over once the app is back, unless a panel kept the game asleep.
    EXPECT_EQ(Context::isUsingItem, c.usingItem && (c.gameOverPanelUp || c.homeUp));
}

INSTANTIATE_TEST_SUITE_P(Panels, GameControllerAppPause,
                         ::testing::Values(PauseCase{"DuringPlay", false, false, false, true},
                                           PauseCase{"GameOverPanelUp", true, false, false, false},
                                           PauseCase{"HomeUp", false, true, false, false},
                                           PauseCase{"ItemVideoPlaying", false, false, true,
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameControllerDeal, ThirdPieceOfATripleAsksForExactlyOneNewTriple) {
    GameScene scene(10);
    // Two slots are already placed, so the drop of the 'o' empties the tray and has to bring the
    // next deal.
    scene.SaveGame({""}, {{{'.', false, -1}, {'.', false, -1}, {'o', true, 2}}}, 10);
    scene.Build();
    scene.controller->StartPlayGame();
    scene.Frames(30);
    const auto requests = CountRequests(scene, {'I', 'h', 'R'});

    scene.Drop(2, 4, 4);
    scene.Settle();

    EXPECT_EQ(*requests, 1);
    EXPECT_EQ(scene.TrayLetters(), "IhR");
    // The pool's used list holds exactly the cells of the three new pieces, so the four cells of
    // the placed 'o' must have gone back to the pool.
    EXPECT_EQ(scene.pool->ListOnePiceUsed.size(),
              static_cast<std::size_t>(CellCount('I') + CellCount('h') + CellCount('R')));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Prefs::GetInt(SavedGameKeys::PieceActive(i)), 1);
}

TEST(GameControllerDeal, ATripleForAModeAlreadyServedIsDropped) {
    GameScene scene(10);
    scene.SaveGame({""}, {{{'o', true, 1}, {'i', true, 2}, {'.', true, 3}}}, 10);
    scene.Build();
    scene.controller->StartPlayGame();
    ASSERT_EQ(scene.controller->Replay, 1);
    CountRequests(scene, {'O', 'O', 'O'});

    // A request that nobody asked a mode for (the flag raised behind the controller's back).
    scene.controller->BackEnd->StartThread(false);
    scene.Deliver();
    EXPECT_EQ(scene.TrayLetters(), "oi.");
    EXPECT_FALSE(scene.controller->BackEnd->Complete3pieces);
}

TEST(GameControllerChange, NewTrayGivesLettersAndPicturesOnlyToTheSlotsStillHeld) {
    GameScene scene(10);
    scene.SaveGame({""}, {{{'o', true, 1}, {'i', false, -1}, {'.', true, 3}}}, 10);
    scene.Build();
    scene.controller->StartPlayGame();
    CountRequests(scene, {'H', 'V', 'T'});

    // Mode 4 exchanges the tray without refilling it. All three letters are stored, 'V' for the
    // empty slot 1 included, but that slot stays inactive; afterwards the mode is back at 1.
    scene.controller->GameCtr(4);
    scene.Deliver();

    EXPECT_EQ(scene.TrayLetters(), "HVT");
    EXPECT_TRUE(scene.piece(0).gameObject().activeSelf());
    EXPECT_FALSE(scene.piece(1).gameObject().activeSelf());
    EXPECT_TRUE(scene.piece(2).gameObject().activeSelf());
    EXPECT_EQ(Prefs::GetInt("PieceActive_1"), 0);
    EXPECT_EQ(scene.piece(0).numberBlock, 'H');
    EXPECT_EQ(scene.piece(2).numberBlock, 'T');
    EXPECT_EQ(Prefs::GetInt("PieceSprite_0"), scene.piece(0).NumberSPrite);
    EXPECT_EQ(scene.controller->Replay, 1);
}

TEST(GameControllerFaults, UnknownSavedLetterDealsAFreshTray) {
    struct Case {
        const char* name;
        std::array<GameScene::Slot, 3> tray;
        bool freshTray;
        bool warned;
    };
    const std::vector<Case> cases{
        {"UnplayableLetter", {{{'X', true, 0}, {'o', true, 1}, {'i', true, 2}}}, true, true},
        {"NotALetter", {{{'o', true, 0}, {'#', true, 1}, {'i', false, -1}}}, true, true},
        {"EmptyText", {{{'o', false, -1}, {'o', true, 1}, {'\0', true, 2}}}, true, true},
        // An empty tray was stored with its request for the next triple: the letters of the
        // one placed are never dealt again, and never read.
        {"EmptyTray", {{{'o', false, -1}, {'o', false, -1}, {'i', false, -1}}}, true, false},
        {"EmptyTrayDamaged", {{{'o', false, -1}, {'?', false, -1}, {'i', false, -1}}}, true, false},
        // The letter of a placed slot is never read.
        {"PlacedSlotDamaged", {{{'?', false, -1}, {'o', true, 1}, {'i', true, 2}}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene scene(8);
        scene.SaveGame({"", "...00..."}, c.tray, 12);
        // SaveGame stores a one-character text for each slot, so the '\0' in the table serves as a
        // mark, and the key is overwritten here with a text that has no letter at all.
        if (c.tray[2].letter == '\0') Prefs::SetString("numberPiece2", "");
        scene.Build();
        const auto requests = CountRequests(scene, {'l', 'j', 'r'});

        scene.controller->StartPlayGame();
        scene.Deliver();

        EXPECT_EQ(*requests, c.freshTray ? 1 : 0);
        // The warning belongs to an unusable letter in a slot that is still held. A tray with no
        // piece left is dealt anew without one, because its letters are not looked at.
        EXPECT_EQ(scene.LoggedContaining("holds no known piece", platform::LogLevel::Warning),
                  c.warned ? 1 : 0);
        if (c.freshTray) {
            EXPECT_EQ(scene.TrayLetters(), "ljr");
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(scene.piece(i).gameObject().activeSelf());
        }
        EXPECT_EQ(scene.controller->Replay, 1);
        // The board and score are kept.
        EXPECT_EQ(scene.EngineRows()[1], "...##...");
        EXPECT_EQ(Prefs::GetInt("SCORE"), 12);
    }
}

TEST(GameControllerFaults, StrangeSavedCellsAreFilledAlikeOnTheViewAndTheEngine) {
    GameScene scene(8);
    scene.SaveGame({"0......."}, {{{'o', true, 0}, {'i', true, 1}, {'.', true, 2}}}, 0);
    // These keys replace what SaveGame stored, before Build reads them. Only -1 means free, so the
    // saved 0 and the five odd entries give six filled cells, and the last two columns stay free.
    // Four of the five are expected to log a warning.
    Prefs::SetInt(SavedGameKeys::Cell(0, 1), -5);
    Prefs::SetInt(SavedGameKeys::Cell(0, 2), INT_MIN);
    Prefs::SetString(SavedGameKeys::Cell(0, 3), "x");
    Prefs::DeleteKey(SavedGameKeys::Cell(0, 4));
    Prefs::SetInt(SavedGameKeys::Cell(0, 5), 99);
    scene.Build();

    EXPECT_EQ(scene.Occupancy()[0], "######..");
    EXPECT_EQ(scene.EngineRows(), scene.Occupancy());
    EXPECT_EQ(scene.LoggedContaining("it counts as filled", platform::LogLevel::Warning), 4);
}

TEST(GameControllerFaults, AScoreAtTheLimitSaturatesInsteadOfOverflowing) {
    for (const int stored : {INT_MAX, ScoreManager::kMaxScore, -7, INT_MIN}) {
        SCOPED_TRACE(stored);
        GameScene scene(8);
        scene.SaveGame({"", "", "", "", "", "", "", "3333333."},
                       {{{'.', true, 0}, {'o', true, 1}, {'i', true, 2}}}, stored, stored);
        scene.Build();
        scene.controller->StartPlayGame();
        // The stored score is brought into range before play. The single cell completes row 7 for
        // 1 + 8 = 9 points, so a stored -7 or INT_MIN starts from 0 and ends at 9, while the two
        // large values end at kMaxScore.
        const int before = ScoreManager::Bounded(stored);
        EXPECT_EQ(scene.controller->BackEnd->GetScore(), before);

        scene.Drop(0, 7, 7);
        scene.Frames(2);
        const int expected = stored > 0 ? ScoreManager::kMaxScore : 9;
        EXPECT_EQ(scene.controller->BackEnd->GetScore(), expected);
        EXPECT_EQ(Prefs::GetInt("SCORE"), expected);
        EXPECT_GE(Prefs::GetInt("BestScore"), expected);
        // The reported bonus is the gain really applied, so at the limit it is smaller than the 9
        // points the drop is worth.
        EXPECT_EQ(scene.score->ScoreBonus, expected - before);
    }
}

TEST(GameControllerFaults, SavedPictureOutsideTheListIsReplacedByAValidOne) {
    GameScene scene(8);
    scene.SaveGame({""}, {{{'o', true, 42}, {'i', true, -7}, {'.', true, 6}}}, 0);
    scene.Build();
    scene.controller->StartPlayGame();

    // A replacement may be any valid picture, so only its range is checked, together with the
    // stored key and the piece naming the same one. The 6 in slot 2 is valid and kept, which
    // leaves two warnings, for 42 and -7.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int picture = Prefs::GetInt(SavedGameKeys::PiecePicture(i));
        EXPECT_GE(picture, 0);
        EXPECT_LT(picture, GameScene::kPictures);
        EXPECT_EQ(scene.piece(i).NumberSPrite, picture);
    }
    EXPECT_EQ(Prefs::GetInt("PieceSprite_2"), 6);
    EXPECT_EQ(scene.LoggedContaining("out of range", platform::LogLevel::Warning), 2);
}

TEST(GameControllerFaults, ViewAndEngineDisagreementRebuildsTheEngineFromTheView) {
    struct Case {
        const char* name;
        int r, c;
        bool fill;
    };
    const std::vector<Case> cases{
        {"EngineHasAnExtraCell", 0, 7, true},
        {"EngineLostACell", 5, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene scene(8);
        scene.SaveGame({"", "", "", "", "", ".....0.."},
                       {{{'.', true, 0}, {'o', true, 1}, {'i', true, 2}}}, 30);
        scene.Build();
        scene.controller->StartPlayGame();
        scene.Frames(30);
        // This changes the engine's board and leaves the view as it is, which sets up the
        // mismatch. The last argument is true for a cell that becomes free, hence the negation:
        // fill adds (0, 7) to the engine, and its absence takes (5, 5) away.
        scene.controller->UpdateBacken(c.r, c.c, !c.fill);

        scene.Drop(0, 2, 2);

        EXPECT_EQ(scene.LoggedContaining("disagree", platform::LogLevel::Error), 1);
        EXPECT_EQ(scene.EngineRows(), scene.Occupancy());
        EXPECT_EQ(scene.Occupancy()[2], "..#.....");
        EXPECT_EQ(scene.Occupancy()[5], ".....#..");
        // The score the engine had counted for the drop is kept.
        EXPECT_EQ(scene.controller->BackEnd->GetScore(), 30 + 1 + (c.fill ? 1 : 0));
        scene.Settle();
        EXPECT_EQ(Prefs::GetInt("SCORE"), scene.controller->BackEnd->GetScore());
    }
}

}  // namespace
}  // namespace plinkora::testing
