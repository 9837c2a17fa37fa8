/*
 * Checks the two bomb effects, a cross through fixed rows and columns and a block of up to 3 × 3
 * cells, together with the aiming step that finds a target cell and dims the block around it.
 * Tests that look at the engine call GiveEngine after Build, which copies the occupied cells of
 * the view into a new engine board. A clear must then leave the same picture in three places: the
 * view, the saved keys and the engine. Aiming only changes alpha, so those tests read it through
 * Dimming.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardScene.h"
#include "engine/Backend.h"

namespace plinkora::testing {
namespace {

using Rows = std::vector<std::string>;

// Fills the whole board, so the shape of a cleared or dimmed area depends only on the bomb and the
// board's edge.
Rows Full(int n) {
    return Rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(n), '3'));
}

// 'd' where a filled cell is drawn at the bomb's alpha, '#' filled at full alpha, '.' free.
Rows Dimming(const BoardScene& scene) {
    return scene.Rows([&](int r, int c) {
        const OneSquare& cell = scene.cell(r, c);
        // Has to come before the alpha test: a free cell has alpha 0 and would otherwise be
        // reported as dimmed.
        if (!cell.IsBlock) return '.';
        return scene.cellImage(r, c).color.a < 1.0f ? 'd' : '#';
    });
}

// The engine board of a controller given its own facade, filled as the view is.
GameTessaroCore::Backend& GiveEngine(BoardScene& scene) {
    // Needs a built scene, since the view's cells are the source. Both filled and free positions
    // are written, so the result does not depend on how a new engine board starts out.
    scene.controller->BackEnd = std::make_shared<GameTessaroCore::Backend>(scene.side());
    auto& manager = scene.controller->BackEnd->gameBoardManager;
    for (int r = 0; r < scene.side(); ++r) {
        for (int c = 0; c < scene.side(); ++c) {
            if (scene.cell(r, c).IsBlock) {
                manager.SetPosition(r, c);
            } else {
                manager.SetFreePosition(r, c);
            }
        }
    }
    return *scene.controller->BackEnd;
}

// Requires GiveEngine to have run on this scene, because the controller's BackEnd is used without
// a check.
Rows EngineRows(const BoardScene& scene) {
    const auto& manager = scene.controller->BackEnd->gameBoardManager;
    return scene.Rows([&](int r, int c) { return manager.CheckPosition(r, c) ? '#' : '.'; });
}

TEST(BombTarget, ReachesThirtyUnitsOnBothAxesAndNoFurther) {
    BoardScene scene(8);
    scene.SaveBoard(Full(8));
    scene.Build();
    const platform::Vec3 centre = scene.cell(4, 4).gameObject().position();
    struct Case {
        float dx;
        float dy;
        bool reached;
    };
    // The limit holds for each axis on its own and includes 30: the point (30, 30) is about 42
    // units away in a straight line and still hits. The hits come first, so the misses also prove
    // that the earlier dimming is removed.
    for (const Case& k : {Case{30.0f, 30.0f, true}, Case{-30.0f, -30.0f, true},
                          Case{30.01f, 0.0f, false}, Case{0.0f, -30.01f, false}}) {
        SCOPED_TRACE(std::to_string(k.dx) + ", " + std::to_string(k.dy));
        const platform::Vec2 target =
            scene.board->CheckBoomPosition({centre.x + k.dx, centre.y + k.dy});
        if (k.reached) {
            EXPECT_EQ(target.x, 4.0f);
            EXPECT_EQ(target.y, 4.0f);
        } else {
            EXPECT_EQ(target.x, -1.0f);
            EXPECT_EQ(target.y, -1.0f);
            EXPECT_EQ(Dimming(scene), Rows(8, "########")) << "the board is left undimmed";
        }
    }
}

TEST(BombTarget, WithTwoCellsInReachTheEarlierInRowOrderWins) {
    // A pitch of 40: the point between two cells lies within 30 of both.
    BoardScene scene(8, 40.0f);
    scene.SaveBoard(Full(8));
    scene.Build();
    const platform::Vec3 a = scene.cell(2, 3).gameObject().position();
    const platform::Vec3 b = scene.cell(3, 4).gameObject().position();
    // The midpoint is 20 units from (2, 3), (2, 4), (3, 3) and (3, 4) on both axes, so all four
    // are in reach and the row scan meets (2, 3) first. The result carries the row in x and the
    // column in y.
    const platform::Vec2 target =
        scene.board->CheckBoomPosition({(a.x + b.x) / 2, (a.y + b.y) / 2});
    EXPECT_EQ(target.x, 2.0f);
    EXPECT_EQ(target.y, 3.0f);
}

TEST(BombTarget, DimsTheFilledCellsOfTheBlockAroundItOnly) {
    BoardScene scene(8);
    scene.SaveBoard({"33......", "3.......", "........", "........", "...33...", "...3.3..",
                     "...333..", "........"});
    scene.Build();
    scene.board->CheckBoomPosition(scene.At(0, 0).xy());
    EXPECT_EQ(Dimming(scene), (Rows{"dd......", "d.......", "........", "........", "...##...",
                                    "...#.#..", "...###..", "........"}));
    // The target cell (5, 4) is itself free: aiming needs a cell in reach, not a filled one.
    scene.board->CheckBoomPosition(scene.At(5, 4).xy());
    EXPECT_EQ(Dimming(scene), (Rows{"##......", "#.......", "........", "........", "...dd...",
                                    "...d.d..", "...ddd..", "........"}))
        << "a new target undims the old one";
    scene.board->SetCollorNoBoom();
    EXPECT_EQ(Dimming(scene), (Rows{"##......", "#.......", "........", "........", "...##...",
                                    "...#.#..", "...###..", "........"}));
    // Undimming must skip free cells; setting full alpha on them as well would make empty cells
    // visible.
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (!scene.cell(r, c).IsBlock) {
                EXPECT_EQ(scene.cellImage(r, c).color.a, 0.0f);
            }
        }
    }
}

TEST(BombTarget, CornersDimFourCellsAndEdgesSix) {
    BoardScene scene(10);
    scene.SaveBoard(Full(10));
    scene.Build();
    auto dimmed = [&] {
        int count = 0;
        for (const std::string& row : Dimming(scene))
            count += static_cast<int>(std::count(row.begin(), row.end(), 'd'));
        return count;
    };
    struct Case {
        int r;
        int c;
        int cells;
    };
    // The 3 × 3 block is cut off at the edge: (0, 0) keeps rows 0 to 1 and columns 0 to 1, 4
    // cells, and (0, 5) keeps rows 0 to 1 and columns 4 to 6, 6 cells. The counts also rely on
    // each new target undimming the one before.
    for (const Case& k : {Case{0, 0, 4}, Case{9, 9, 4}, Case{0, 9, 4}, Case{0, 5, 6}, Case{5, 9, 6},
                          Case{5, 5, 9}}) {
        scene.board->CheckBoomPosition(scene.At(k.r, k.c).xy());
        EXPECT_EQ(dimmed(), k.cells) << k.r << ", " << k.c;
    }
}

TEST(BombCross, ClearsRowsAndColumnsThreeAndFourEverywhereAtOnce) {
    for (const int n : {8, 10}) {
        SCOPED_TRACE(n);
        BoardScene scene(n);
        scene.SaveBoard(Full(n));
        scene.Build();
        GiveEngine(scene);
        // A score other than zero, so that both adding points and resetting the score would be
        // noticed.
        scene.controller->BackEnd->gameBoardManager.SetScore(77);
        scene.board->DestroyCross();
        const Rows occupancy = scene.Occupancy();
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                // The lines are 3 and 4 on both sizes, so on the 10 × 10 board the cross is not
                // centred.
                const bool cross = r == 3 || r == 4 || c == 3 || c == 4;
                EXPECT_EQ(occupancy[r][c], cross ? '.' : '#') << r << ", " << c;
                EXPECT_EQ(scene.SavedKeys()[r][c], cross ? '.' : '3');
                if (cross) {
                    EXPECT_TRUE(scene.cell(r, c).animation->IsPlaying());
                }
            }
        }
        EXPECT_EQ(EngineRows(scene), occupancy);
        // Two rows and two columns hold 4n cells, less the 4 crossings counted twice: 28 for n = 8
        // and 36 for n = 10. A crossing must be listed once only.
        EXPECT_EQ(scene.board->lisDestroy.size(), static_cast<std::size_t>(4 * n - 4));
        EXPECT_EQ(scene.controller->BackEnd->GetScore(), 77) << "a bomb scores nothing";
    }
}

TEST(BombCross, OnAnEmptyBoardWritesNothingAndLeavesTheEngineAlone) {
    BoardScene scene(8);
    scene.Build();
    GameTessaroCore::Backend& engine = GiveEngine(scene);
    // A cell the engine alone holds shows that the clear never reached the engine.
    engine.gameBoardManager.SetPosition(3, 3);
    // With the key gone, even writing -1 for a free cell would bring it back and be seen by
    // HasKey.
    platform::Prefs::DeleteKey(SquareController::CellKey(4, 4));
    scene.board->DestroyCross();
    EXPECT_TRUE(engine.gameBoardManager.CheckPosition(3, 3));
    EXPECT_FALSE(platform::Prefs::HasKey(SquareController::CellKey(4, 4)));
    EXPECT_TRUE(scene.board->lisDestroy.empty());
}

TEST(BombBlock, ClearsTheBlockAroundItsTargetWithinTheBoard) {
    BoardScene scene(8);
    scene.SaveBoard(Full(8));
    scene.Build();
    GiveEngine(scene);
    // Row -1 is what CheckBoomPosition returns for a miss, so passing its result straight on must
    // change nothing.
    scene.board->Destroy3x3Matrix(-1, 4);
    EXPECT_EQ(scene.Occupancy(), Rows(8, "########")) << "no target";
    scene.board->Destroy3x3Matrix(0, 0);
    EXPECT_EQ(scene.Occupancy(), (Rows{"..######", "..######", "########", "########", "########",
                                       "########", "########", "########"}));
    // Clears rows 4 to 6 and columns 5 to 7, which just reaches the right edge; (7, 6) lies one
    // row below and keeps its saved picture.
    scene.board->Destroy3x3Matrix(5, 6);
    const Rows expected{"..######", "..######", "########", "########",
                        "#####...", "#####...", "#####...", "########"};
    EXPECT_EQ(scene.Occupancy(), expected);
    EXPECT_EQ(EngineRows(scene), expected);
    EXPECT_EQ(scene.SavedKeys()[5][6], '.');
    EXPECT_EQ(scene.SavedKeys()[7][6], '3');
}

TEST(BombBlock, EachClearedCellFliesAwayAsACopyAndIsFreeAtOnce) {
    BoardScene scene(8);
    scene.SaveBoard(Full(8));
    scene.Build();
    scene.board->Destroy3x3Matrix(0, 0);
    OneSquare& cell = scene.cell(0, 0);
    platform::GameObject& copy = *cell.chil;
    EXPECT_TRUE(copy.activeSelf());
    // The copy carries the picture, so the cell can be emptied at once and take a new piece while
    // the flight is still running.
    EXPECT_EQ(copy.GetComponent<platform::Image>()->sprite, BoardScene::Picture(3));
    EXPECT_EQ(scene.cellImage(0, 0).color.a, 0.0f) << "the cell itself is free and clear";
    scene.Frames(20);
    EXPECT_NE(copy.localPosition.y, 0.0f) << "on its way";
    // After 50 frames the copy is inactive and back at its local origin, ready to start from the
    // cell again.
    scene.Frames(30);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.localPosition.x, 0.0f);
    EXPECT_EQ(copy.localPosition.y, 0.0f);
    EXPECT_FALSE(scene.cell(2, 2).chil->activeSelf()) << "outside the block";
}

}  // namespace
}  // namespace plinkora::testing
