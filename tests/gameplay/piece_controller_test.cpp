/*
 * Follows a tray piece through its life: where it rests, how it is lifted and dragged, and what a
 * drop, a refused drop or a pause leaves behind. Most tests start from the same restored game and
 * then push pointer events, closing each step with EndFrame and running frames so that movement
 * and scaling can finish. Results are read in several places, namely the piece object, the board
 * and the stored keys, because a refused move must leave the board and the stored game untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/gameplay/GameScene.h"

namespace plinkora::testing {
namespace {

using platform::Prefs;
using platform::Vec3;
using Rows = std::vector<std::string>;

// A restored 8 × 8 game with a lone filled cell and an L, an o and a single cell in the tray.
GameScene& Playing(GameScene& scene) {
    // Each string is one board row and a digit is a picture number, so "...0" fills cell (3, 3)
    // with picture 0. In a slot the number is the piece's picture, which the drag and drop tests
    // look for again.
    scene.SaveGame({"", "", "", "...0"}, {{{'L', true, 2}, {'o', true, 4}, {'.', true, 6}}}, 0);
    scene.Build();
    scene.controller->StartPlayGame();
    // Half a second passes before a test measures positions or scales.
    scene.Frames(30);
    return scene;
}

// Compares x and y only, within a hundredth of a unit, so a difference in z goes unnoticed.
bool Near(Vec3 a, Vec3 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
}

TEST(PieceControllerLayout, TheCellGridIsCentredOnTheReferencePoint) {
    for (int n : {8, 10}) {
        SCOPED_TRACE(n);
        GameScene scene(n);
        Playing(scene);
        const PieceController& piece = scene.piece(0);
        // Neighbouring cells lie one cell size plus a gap of 0.8 apart. The first index counts
        // rows downwards and the second columns to the right, so [3][4], one row below and two
        // columns right of [2][2], is at (2 * pitch, -pitch).
        const float pitch = PieceController::SizeOnePiecese + 0.8f;
        EXPECT_TRUE(Near(piece.OnePieceMatrixPosition[2][2], {0, 0, 0}));
        EXPECT_TRUE(Near(piece.OnePieceMatrixPosition[0][0], {-2 * pitch, 2 * pitch, 0}));
        EXPECT_TRUE(Near(piece.OnePieceMatrixPosition[3][4], {2 * pitch, -pitch, 0}));
        EXPECT_EQ(piece.NumberStt, 0);
        EXPECT_EQ(scene.piece(2).NumberStt, 2);
    }
}

TEST(PieceControllerLayout, PiecesRestAgainstTheirBoundingBoxCentreAtTrayScale) {
    GameScene scene(8);
    Playing(scene);
    // Pieces rest at half scale, so one cell of offset in the matrix is half a cell on screen. The
    // L's box centre is one column to the right, which moves the piece left by one half; the o is
    // off by half a cell each way, which moves it a quarter of a cell left and up.
    const float half = PieceController::SizeOnePiecese / 2.0f;
    struct Case {
        int slot;
        float dx, dy;  // rest position minus slot position
    };
    // L: box centre one column right of the matrix centre; o: half a row down and half a
    // column right; the single cell sits on the slot.
    for (const Case& c :
         {Case{0, -1.0f * half, 0.0f}, Case{1, -0.5f * half, 0.5f * half}, Case{2, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.slot);
        const PieceController& piece = scene.piece(c.slot);
        EXPECT_TRUE(Near(piece.PositionStartPiece, piece.PositionThis + Vec3{c.dx, c.dy, 0.0f}));
        EXPECT_TRUE(Near(piece.gameObject().position(), piece.PositionStartPiece));
        EXPECT_FLOAT_EQ(piece.gameObject().localScale.x, 0.5f);
        EXPECT_FLOAT_EQ(piece.PositionThis.y, GameScene::kTrayY);
    }
}

TEST(PieceControllerLayout, APieceFirstWokenByItsDealKeepsItsSlot) {
    GameScene scene(10);
    scene.Build(false, false);
    // The scene is built without running the pieces first, and the check is that the slot
    // positions still come out right after the deal.
    scene.Deliver();
    scene.Frames(2);
    // The slot formula: a quarter of the piece object's width in from 85 % of the canvas.
    const float inset = KestrelScene::kPieceWidth * 0.25f;
    // On a canvas 1080 wide, 85 % is 918, so the outer slots lie 459 from the centre, less the
    // inset. The middle slot is at 0.
    const float xs[3] = {-0.85f * 1080.0f * 0.5f + inset, 0.0f, 0.85f * 1080.0f * 0.5f - inset};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const PieceController& piece = scene.piece(i);
        ASSERT_TRUE(piece.gameObject().activeSelf());
        EXPECT_TRUE(Near(piece.PositionThis, {xs[i], GameScene::kTrayY, 0.0f}));
    }
}

// A press anywhere on the slot's plate lifts the piece at once, full size above the pointer,
// before any movement; letting go without moving puts it back and stores nothing.
TEST(PieceControllerDrag, APressOnThePlateLiftsThePieceAtOnce) {
    GameScene scene(8);
    Playing(scene);
    PieceController& piece = scene.piece(1);
    const Vec3 slot = piece.PositionThis;
    // The keys from before the press are kept to show afterwards that nothing was stored.
    const std::vector<std::string> keys = scene.SavedKeys();
    // Near the plate's corner: outside the resting piece's own area, inside its plate.
    const platform::Vec2 press{slot.x + 135.0f, slot.y - 135.0f};

    scene.events.Down(press);
    scene.events.EndFrame();
    scene.Frames(8);
    EXPECT_TRUE(piece.isChoose);
    EXPECT_FLOAT_EQ(piece.gameObject().localScale.x, 1.0f);
    // Subtracting posCenterPiece.x puts the middle of the shape over the pointer, and the 120
    // added to y keeps the piece visible above the finger.
    EXPECT_TRUE(Near(piece.gameObject().position(),
                     {press.x - piece.posCenterPiece.x, press.y + 120.0f, 0.0f}));

    scene.events.Up(press);
    scene.events.EndFrame();
    scene.Frames(10);
    EXPECT_FALSE(piece.isChoose);
    EXPECT_TRUE(Near(piece.gameObject().position(), piece.PositionStartPiece));
    EXPECT_FLOAT_EQ(piece.gameObject().localScale.x, 0.5f);
    EXPECT_EQ(scene.SavedKeys(), keys);
    EXPECT_EQ(Prefs::GetInt("PieceActive_1"), 1);
}

TEST(PieceControllerDrag, TheDraggedPieceGrowsAndFloatsAboveThePointer) {
    GameScene scene(8);
    Playing(scene);
    PieceController& piece = scene.piece(1);
    const Vec3 rest = piece.gameObject().position();

    scene.events.Down(rest.xy());
    scene.events.EndFrame();
    scene.events.Move({rest.x, rest.y + 200.0f});
    scene.events.EndFrame();
    scene.Frames(2);
    EXPECT_TRUE(piece.isChoose);
    // Slot 1 was saved with picture 4, and lifting the piece makes that the controller's current
    // picture.
    EXPECT_EQ(scene.controller->spSquare, GameScene::Picture(4));
    EXPECT_TRUE(Near(piece.gameObject().position(),
                     {rest.x - piece.posCenterPiece.x, rest.y + 200.0f + 120.0f, 0.0f}));
    scene.Frames(6);
    EXPECT_FLOAT_EQ(piece.gameObject().localScale.x, 1.0f);
    // The cells shrink a little during the drag, while the piece as a whole is at full scale.
    for (const auto& cell : piece.listOnePiece)
        EXPECT_FLOAT_EQ(cell->localScale.x, 0.9f);
}

TEST(PieceControllerDrag, AReleaseWhereThePieceDoesNotFitSendsItHome) {
    struct Case {
        const char* name;
        platform::Vec2 pointer;
    };
    // This scene only supplies board positions for the table of cases. Each case then plays on a
    // scene of its own, so a failed return cannot spoil the next one.
    GameScene probe(8);
    Playing(probe);
    // Over the occupied cell (3, 3) and off the board, to the right of it.
    const Vec3 occupied = probe.CellPosition(3, 3);
    const Vec3 offBoard = probe.CellPosition(3, 7) + Vec3{300.0f, 0.0f, 0.0f};
    // The pointer is aimed 120 below the goal, since the dragged piece floats that far above it.
    const std::vector<Case> cases{
        {"OverAFilledCell", {occupied.x, occupied.y - 120.0f}},
        {"OffTheBoard", {offBoard.x, offBoard.y - 120.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene scene(8);
        Playing(scene);
        PieceController& piece = scene.piece(2);
        const Vec3 rest = piece.gameObject().position();
        const Rows keys = scene.SavedKeys();

        scene.events.Down(rest.xy());
        scene.events.EndFrame();
        scene.events.Move(c.pointer);
        scene.events.EndFrame();
        scene.events.Up(c.pointer);
        scene.events.EndFrame();
        scene.Frames(3);
        // Exactly one return and no drop: the release must be handled once and must not count as a
        // placement.
        EXPECT_EQ(scene.Logged("Return"), 1);
        EXPECT_EQ(scene.Logged("Drop"), 0);
        scene.Frames(6);

        EXPECT_TRUE(Near(piece.gameObject().position(), piece.PositionStartPiece));
        EXPECT_FLOAT_EQ(piece.gameObject().localScale.x, 0.5f);
        for (const auto& cell : piece.listOnePiece)
            EXPECT_FLOAT_EQ(cell->localScale.x, 1.0f);
        EXPECT_TRUE(piece.gameObject().activeSelf());
        EXPECT_EQ(Prefs::GetInt("PieceActive_2"), 1);
        EXPECT_EQ(scene.SavedKeys(), keys);
        // The engine's rows and the cells on the board have to agree after the refused move as
        // well.
        EXPECT_EQ(scene.EngineRows(), scene.Occupancy());
    }
}

TEST(PieceControllerDrag, PausingTheAppMidDragSendsThePieceBackAndStoresNothing) {
    GameScene scene(8);
    Playing(scene);
    PieceController& piece = scene.piece(1);
    const Vec3 rest = piece.gameObject().position();
    const Vec3 target = scene.CellPosition(6, 1);
    // This undoes the offsets of the drag: posCenterPiece.x is added and 120 taken off, so the
    // piece's own origin ends up exactly on cell (6, 1).
    const platform::Vec2 pointer{target.x + piece.posCenterPiece.x, target.y - 120.0f};
    const std::vector<std::string> board = scene.Occupancy();
    const InitImageSquareBG& background = *InitImageSquareBG::InitImageSquareBGIns;

    scene.events.Down(rest.xy());
    scene.events.EndFrame();
    scene.events.Move(pointer);
    scene.events.EndFrame();
    scene.Frames(2);
    // Without a preview at this point, the later check that it was cleared would prove nothing.
    ASSERT_NE(background.MatrixxImage[6][1]->color, background.ColorNomal) << "previewed";
    // The app is paused with no release of the pointer, so the pause alone has to end the drag.
    scene.events.Push({platform::PlatformEvent::Type::AppPause, {}});
    scene.events.EndFrame();
    scene.Frames(10);

    EXPECT_FALSE(piece.isChoose);
    EXPECT_EQ(scene.Logged("Drop"), 0);
    EXPECT_EQ(scene.Logged("Return"), 1);
    EXPECT_EQ(scene.Occupancy(), board);
    EXPECT_EQ(background.MatrixxImage[6][1]->color, background.ColorNomal) << "preview cleared";
    EXPECT_TRUE(scene.pause->PausePanel->activeSelf());
    EXPECT_TRUE(piece.gameObject().activeSelf());
    // The position is compared exactly here, not within a tolerance: the piece has to be set back
    // to its rest position, not just moved near it.
    EXPECT_EQ(piece.gameObject().position(), rest);
    EXPECT_FLOAT_EQ(piece.gameObject().localScale.x, PieceController::sizeScalePiecese);
    EXPECT_EQ(Prefs::GetInt("PieceActive_1"), 1);
    EXPECT_EQ(Prefs::GetInt("NumberImageSquare_6_1"), -1);
}

TEST(PieceControllerDrop, APlacedPieceParksBelowItsSlotAndKeepsItsCells) {
    GameScene scene(8);
    Playing(scene);
    PieceController& piece = scene.piece(0);
    const std::size_t cells = piece.listOnePiece.size();

    scene.Drop(0, 5, 5);
    // The piece is still active right after the drop and goes off with the next frame.
    EXPECT_TRUE(piece.gameObject().activeSelf());
    scene.Frames(1);

    EXPECT_FALSE(piece.gameObject().activeSelf());
    EXPECT_TRUE(
        Near(piece.gameObject().position(), piece.PositionStartPiece - Vec3{0.0f, 400.0f, 0.0f}));
    EXPECT_EQ(piece.listOnePiece.size(), cells);
    // An emptied slot is stored as inactive with picture -1, so a restored game does not bring the
    // placed piece back.
    EXPECT_EQ(Prefs::GetInt("PieceActive_0"), 0);
    EXPECT_EQ(Prefs::GetInt("PieceSprite_0"), -1);
    EXPECT_EQ(piece.PieceCount, 1);
    // The piece's matrix centre lands on (5, 5), so the L's stem takes column 5 from row 4 down
    // and its foot takes columns 5 to 7 of row 6. The digit 2 is the picture saved for slot 0.
    EXPECT_EQ(scene.SavedKeys()[4], ".....2..");
    EXPECT_EQ(scene.SavedKeys()[6], ".....222");
    EXPECT_EQ(scene.audio.PlayedCount(scene.sound->PutSound), 2);
}

TEST(PieceControllerLook, PiecesThatCannotBePlacedFadeAndComeBack) {
    GameScene scene(8);
    Playing(scene);
    PieceController& piece = scene.piece(0);

    piece.CanPutPiece(false);
    EXPECT_FALSE(piece.canPut);
    scene.Frames(12);
    // After 12 frames the fade must be under way but not finished; 24 frames, or 0.4 s, complete
    // it at 0.3.
    const float halfway = piece.listOnePiece[0]->GetComponent<platform::Image>()->color.a;
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 1.0f);
    scene.Frames(12);
    for (const auto& cell : piece.listOnePiece) {
        EXPECT_FLOAT_EQ(cell->GetComponent<platform::Image>()->color.a, 0.3f);
    }
    // Asking again for the state it is in starts nothing.
    piece.CanPutPiece(false);
    // A count of 0 shows both that the first fade has ended and that the repeated call added no
    // tween.
    EXPECT_EQ(scene.runtime.tweens().activeCount(), 0);

    piece.CanPutPiece(true);
    scene.Frames(24);
    for (const auto& cell : piece.listOnePiece) {
        EXPECT_FLOAT_EQ(cell->GetComponent<platform::Image>()->color.a, 1.0f);
    }

    // The colour is checked with no frame in between, so it has to change at once, unlike the fade
    // above. It is a dark grey, 60 / 255 in each channel, and fully opaque.
    piece.SetColorCanPutIntoBoard(false);
    for (const auto& cell : piece.listOnePiece) {
        EXPECT_EQ(cell->GetComponent<platform::Image>()->color,
                  (platform::Color{0.23529412f, 0.23529412f, 0.23529412f, 1.0f}));
    }
}

TEST(PieceControllerHold, HoldingLeavesTheTrayWithoutTouchingTheBoard) {
    GameScene scene(8);
    // Two slots are already empty, so holding the single cell in slot 2 empties the tray and
    // brings on the next deal.
    scene.SaveGame({""}, {{{'L', false, -1}, {'o', false, -1}, {'.', true, 6}}}, 0);
    scene.Build();
    scene.controller->StartPlayGame();
    scene.DealFrom({{'i', 'i', 'i'}});
    const Rows board = scene.Occupancy();

    scene.piece(2).HoldBlock();
    scene.Deliver();

    EXPECT_EQ(scene.Occupancy(), board);
    EXPECT_EQ(scene.TrayLetters(), "iii");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(scene.piece(i).gameObject().activeSelf());
}

}  // namespace
}  // namespace plinkora::testing
