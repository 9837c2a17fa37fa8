/*
 * Checks the two bombs: one clears a 3 × 3 block around a target cell, the other a cross of rows
 * and columns. For the block, CheckBoomPosition turns a world position into a cell and highlights
 * the cells around it, SetCollorNoBoom takes the highlight away and Destroy3x3Matrix does the
 * clearing. A clear has to leave the cells, the saved keys and the engine board in agreement;
 * GiveEngine attaches that engine board to the controller as a copy of the view. Small helpers
 * turn alpha and occupancy into text grids.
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

Rows Full(int n) {
    return Rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(n), '3'));
}

// 'd' where a filled cell is drawn at the bomb's alpha, '#' filled at full alpha, '.' free.
Rows Dimming(const BoardScene& scene) {
    return scene.Rows([&](int r, int c) {
        const OneSquare& cell = scene.cell(r, c);
        if (!cell.IsBlock) return '.';
        return scene.cellImage(r, c).color.a < 1.0f ? 'd' : '#';
    });
}

// The engine board of a controller given its own facade, filled as the view is.
GameTessaroCore::Backend& GiveEngine(BoardScene& scene) {
    // Call this after Build, since it copies IsBlock from the cells. Both branches write, so the
    // engine board matches the view whatever a new Backend starts with. The returned reference
    // lives only as long as this BackEnd is kept.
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

Rows EngineRows(const BoardScene& scene) {
    const auto& manager = scene.controller->BackEnd->gameBoardManager;
    return scene.Rows([&](int r, int c) { return manager.CheckPosition(r, c) ? '#' : '.'; });
}

// Over the board the target is the cell under the bomb, however far from its centre; just
// past the board's outer edge there is none. Offsets are in pitches, x right and y up.
TEST(BombTarget, IsTheNearestCellAnywhereOverTheBoardAndNoneOffIt) {
    for (const int n : {8, 10}) {
        // Runs with the layout's pitch and with a fixed 40, so a target range that does not scale
        // with the cell size would fail.
        for (const float pitch : {BoardScene::LayoutPitch(n), 40.0f}) {
            BoardScene scene(n, pitch);
            scene.SaveBoard(Full(n));
            scene.Build();
            struct Case {
                int r;
                int c;
                float dx;
                float dy;
                int wantR;
                int wantC;
            };
            const int last = n - 1;
            // An offset of 0.49 stays within the cell and 0.51 crosses into the next: from (4, 4),
            // dy = −0.51 points down and gives row 5, while (−0.51, 0.51) gives (3, 3). From an
            // edge cell an outward 0.51 leaves the board and gives (−1, −1).
            for (const Case& k :
                 {Case{4, 4, 0.0f, 0.0f, 4, 4}, Case{4, 4, 0.49f, 0.49f, 4, 4},
                  Case{4, 4, -0.49f, -0.49f, 4, 4}, Case{4, 4, 0.51f, 0.0f, 4, 5},
                  Case{4, 4, 0.0f, -0.51f, 5, 4}, Case{4, 4, -0.51f, 0.51f, 3, 3},
                  Case{0, 0, -0.49f, 0.49f, 0, 0}, Case{last, last, 0.49f, -0.49f, last, last},
                  Case{0, 0, -0.51f, 0.0f, -1, -1}, Case{0, 0, 0.0f, 0.51f, -1, -1},
                  Case{last, last, 0.51f, 0.0f, -1, -1}, Case{last, 2, 0.0f, -0.51f, -1, -1}}) {
                SCOPED_TRACE("n " + std::to_string(n) + " pitch " + std::to_string(pitch) + " at " +
                             std::to_string(k.r) + ", " + std::to_string(k.c) + " + (" +
                             std::to_string(k.dx) + ", " + std::to_string(k.dy) + ")");
                const platform::Vec3 centre = scene.cell(k.r, k.c).gameObject().position();
                const platform::Vec2 target = scene.board->CheckBoomPosition(
                    {centre.x + k.dx * pitch, centre.y + k.dy * pitch});
                // The result carries the row in x and the column in y, the reverse of the position
                // passed in.
                EXPECT_EQ(target.x, static_cast<float>(k.wantR));
                EXPECT_EQ(target.y, static_cast<float>(k.wantC));
                if (k.wantR < 0) {
                    EXPECT_EQ(Dimming(scene), Rows(n, std::string(n, '#')))
                        << "the board is left undimmed";
                }
            }
        }
    }
}

// The whole block shows on an empty board: its free cells glow while targeted, and go
// back to transparent when the target moves or the bomb goes.
TEST(BombTarget, LightsTheFreeCellsOfItsBlockToo) {
    BoardScene scene(8);
    scene.SaveBoard({"3......."});
    scene.Build();
    // Unlike Dimming(), this also marks free cells whose alpha is above 0, as '*'.
    auto lit = [&] {
        return scene.Rows([&](int r, int c) {
            const float a = scene.cellImage(r, c).color.a;
            if (scene.cell(r, c).IsBlock) return a < 1.0f ? 'd' : '#';
            return a > 0.0f ? '*' : '.';
        });
    };
    // The block around (1, 1) covers rows and columns 0 to 2: one filled cell dims and eight free
    // ones light up.
    scene.board->CheckBoomPosition(scene.At(1, 1).xy());
    EXPECT_EQ(lit(), (Rows{"d**.....", "***.....", "***.....", "........", "........", "........",
                           "........", "........"}));
    scene.board->CheckBoomPosition(scene.At(6, 6).xy());
    EXPECT_EQ(lit(), (Rows{"#.......", "........", "........", "........", "........", ".....***",
                           ".....***", ".....***"}));
    scene.board->SetCollorNoBoom();
    EXPECT_EQ(lit(), (Rows{"#.......", "........", "........", "........", "........", "........",
                           "........", "........"}));
}

TEST(BombTarget, DimsTheFilledCellsOfTheBlockAroundItOnly) {
    BoardScene scene(8);
    scene.SaveBoard({"33......", "3.......", "........", "........", "...33...", "...3.3..",
                     "...333..", "........"});
    scene.Build();
    // The block is clipped at the corner, and the three filled cells among the four left on the
    // board dim.
    scene.board->CheckBoomPosition(scene.At(0, 0).xy());
    EXPECT_EQ(Dimming(scene), (Rows{"dd......", "d.......", "........", "........", "...##...",
                                    "...#.#..", "...###..", "........"}));
    // The target (5, 4) is itself free; the seven filled cells around it dim all the same.
    scene.board->CheckBoomPosition(scene.At(5, 4).xy());
    EXPECT_EQ(Dimming(scene), (Rows{"##......", "#.......", "........", "........", "...dd...",
                                    "...d.d..", "...ddd..", "........"}))
        << "a new target undims the old one";
    scene.board->SetCollorNoBoom();
    EXPECT_EQ(Dimming(scene), (Rows{"##......", "#.......", "........", "........", "...##...",
                                    "...#.#..", "...###..", "........"}));
    // Dimming() prints '.' for a free cell whatever its alpha, so transparency is checked
    // separately.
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
    // What the board's edge leaves of the block: 2 × 2 = 4 cells in a corner, 2 × 3 = 6 on an
    // edge, 9 inside. Nothing is reset between targets, so a highlight left over from the last one
    // would raise the count.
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
        // A score other than 0 exposes a clear that resets it as well as one that adds to it.
        scene.controller->BackEnd->gameBoardManager.SetScore(77);
        scene.board->DestroyCross();
        const Rows occupancy = scene.Occupancy();
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                // The cross stays at indexes 3 and 4 for both sizes, so on 10 × 10 it sits off
                // centre.
                const bool cross = r == 3 || r == 4 || c == 3 || c == 4;
                EXPECT_EQ(occupancy[r][c], cross ? '.' : '#') << r << ", " << c;
                EXPECT_EQ(scene.SavedKeys()[r][c], cross ? '.' : '3');
                if (cross) {
                    EXPECT_TRUE(scene.cell(r, c).animation->IsPlaying());
                }
            }
        }
        EXPECT_EQ(EngineRows(scene), occupancy);
        // Two rows and two columns hold 4n cells, less the 4 at their crossings that would count
        // twice: 28 for n = 8, 36 for n = 10.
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
    // The key already holds −1, so rewriting −1 would leave no trace; once it is deleted, a write
    // brings it back. Deleting it before Build would make the cell load as filled.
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
    // Row −1 is what CheckBoomPosition gives for no target. It must clear nothing, not even row 0,
    // which a block clipped around row −1 would touch.
    scene.board->Destroy3x3Matrix(-1, 4);
    EXPECT_EQ(scene.Occupancy(), Rows(8, "########")) << "no target";
    scene.board->Destroy3x3Matrix(0, 0);
    EXPECT_EQ(scene.Occupancy(), (Rows{"..######", "..######", "########", "########", "########",
                                       "########", "########", "########"}));
    // Takes rows 4 to 6 and columns 5 to 7, while the corner cleared before stays free.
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
    EXPECT_EQ(copy.GetComponent<platform::Image>()->sprite, BoardScene::Picture(3));
    EXPECT_EQ(scene.cellImage(0, 0).color.a, 0.0f) << "the cell itself is free and clear";
    // Looks at the same flight twice: after 20 frames the copy is off its cell, and after 50 it is
    // inactive and back at the local origin.
    scene.Frames(20);
    EXPECT_NE(copy.localPosition.y, 0.0f) << "on its way";
    scene.Frames(30);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.localPosition.x, 0.0f);
    EXPECT_EQ(copy.localPosition.y, 0.0f);
    EXPECT_FALSE(scene.cell(2, 2).chil->activeSelf()) << "outside the block";
}

}  // namespace
}  // namespace plinkora::testing
