/*
 * Checks how the board looks over time: the intro patterns, the replay, the game-over fade and the
 * reset. Tests build a scene, trigger a board call and step frames by hand, so a step number is a
 * count of frames. IntroSteps must seed the effects random source before the intro starts, since
 * the board draws its pattern from it, and folds the Shown() grids of successive frames into one
 * grid of start steps.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BoardScene.h"
#include "platform/system/Random.h"

namespace plinkora::testing {
namespace {

using platform::Color;
using platform::Prefs;
using Rows = std::vector<std::string>;

// A seed for which the game's random source first draws v from 1..5.
std::uint32_t SeedDrawing(int v) {
    // Tries seeds on throwaway generators until the first draw is v. Nothing else ends the search,
    // so v must lie in 1..5.
    for (std::uint32_t seed = 1;; ++seed) {
        platform::Random probe(seed);
        if (probe.Range(1, 6) == v) return seed;
    }
}

// Starts the intro from inside a frame and notes, per cell, the step (frame) in which the
// cell and its background image began to grow; both must grow together.
Rows IntroSteps(BoardScene& scene, int v) {
    platform::Random::Effects().Seed(SeedDrawing(v));
    const int n = scene.side();
    Rows steps(n, std::string(n, '-'));
    // The last start expected is step n - 1; the two spare frames record a late cell as a wrong
    // digit instead of '-'.
    for (int frame = 0; frame < n + 2; ++frame) {
        if (frame == 0) {
            scene.InNextFrame([&] { scene.board->StartInitAniSquare(); });
        } else {
            scene.Frames(1);
        }
        const Rows shown = scene.Shown();
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                // A mismatch between the layers replaces a recorded digit and then sticks, because
                // digits are only written over '-'.
                if (shown[r][c] == '!') steps[r][c] = '!';
                if (shown[r][c] == 'o' && steps[r][c] == '-')
                    steps[r][c] = static_cast<char>('0' + frame);
            }
        }
    }
    return steps;
}

void ExpectColorNear(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

struct IntroCase {
    int v;
    const char* pattern;
    Rows steps;
};

// Steps tell when a cell starts, not which way a column is walked, so v = 5 shares the grid of v =
// 3.
const Rows kColumns(8, "01234567");

TEST(BoardIntro, EachDrawnValueSweepsItsOwnPattern) {
    const std::vector<IntroCase> cases = {
        {1,
         "rings, outside in",
         {"00000000", "01111110", "01222210", "01233210", "01233210", "01222210", "01111110",
          "00000000"}},
        {2,
         "rows, top to bottom",
         {"00000000", "11111111", "22222222", "33333333", "44444444", "55555555", "66666666",
          "77777777"}},
        {3, "columns, left to right", kColumns},
        {4,
         "growing square from the top-left corner",
         {"01234567", "11234567", "22234567", "33334567", "44444567", "55555567", "66666667",
          "77777777"}},
        {5, "columns, left to right, alternating direction", kColumns},
    };
    for (const IntroCase& item : cases) {
        BoardScene scene(8);
        scene.Build();
        EXPECT_EQ(IntroSteps(scene, item.v), item.steps)
            << "v = " << item.v << ": " << item.pattern;
        scene.Frames(30);
        EXPECT_EQ(scene.Shown(), Rows(8, "oooooooo"));
        EXPECT_FLOAT_EQ(scene.cell(7, 7).gameObject().localScale.x, 1.0f);
        EXPECT_FLOAT_EQ(scene.backgroundImage(7, 7).gameObject().localScale.x, 1.0f);
    }
}

TEST(BoardIntro, RingsOnTenByTenTakeFiveSteps) {
    BoardScene scene(10);
    scene.Build();
    const Rows steps = IntroSteps(scene, 1);
    std::vector<int> perStep(6, 0);
    for (const std::string& row : steps) {
        for (char ch : row) {
            // '-' and '!' sort below '0', so this also keeps a cell without a valid step from
            // indexing before the vector.
            ASSERT_TRUE(ch >= '0' && ch <= '5') << ch;
            ++perStep[ch - '0'];
        }
    }
    // Ring k is the border of a square of side 10 - 2k: 100 - 64 = 36 cells, then 64 - 36 = 28,
    // down to the middle 2 × 2. The closing 0 means nothing starts in a sixth step.
    EXPECT_EQ(perStep, (std::vector<int>{36, 28, 20, 12, 4, 0}));
}

TEST(BoardIntro, ReplayColorEmptiesAndHidesTheBoardBeforeTheFirstStep) {
    BoardScene scene(8);
    scene.SaveBoard({"12345600", "", "", "...55...", "", "", "", "66666666"});
    scene.Build();
    IntroSteps(scene, 2);
    scene.Frames(30);
    ASSERT_EQ(scene.Shown(), Rows(8, "oooooooo"));
    // A leftover preview tint and a copy of the store let the checks below tell a real clean-up
    // from a board that was already normal.
    scene.backgroundImage(3, 3).color = BoardScene::kChosen;
    const auto keys = Prefs::Entries();

    // v = 4 shows only cell (0, 0) in its first step.
    platform::Random::Effects().Seed(SeedDrawing(4));
    scene.InNextFrame([&] { scene.board->ReplayColor(); });

    // The ASSERT above saw the full board, so a single 'o' means both layers were shrunk again
    // before the first step.
    EXPECT_EQ(scene.Shown(), (Rows{"o.......", "........", "........", "........", "........",
                                   "........", "........", "........"}));
    EXPECT_EQ(scene.Occupancy(), Rows(8, "........"));
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(scene.cellImage(r, c).color, Color::Clear());
            EXPECT_EQ(scene.backgroundImage(r, c).color, BoardScene::kNormal);
        }
    }
    EXPECT_EQ(Prefs::Entries(), keys) << "the saved game is the caller's business";
}

TEST(BoardGameOver, FadesOnlyOccupiedCellsAndLaterPiecesStayWhite) {
    BoardScene scene(8);
    scene.SaveBoard({"1.......", ".2......", "", "", "", "", "", "......33"});
    scene.Build();

    scene.board->GameOverSquareColor();
    // The fade takes between 30 and 60 frames: here the colour has left white but not arrived, and
    // the next 30 frames complete it.
    scene.Frames(30);
    const Color halfway = scene.cellImage(0, 0).color;
    EXPECT_NE(halfway, Color::White());
    EXPECT_NE(halfway, BoardScene::kGameOver);
    scene.Frames(30);

    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const Color expected =
                scene.cell(r, c).IsBlock ? BoardScene::kGameOver : Color::Clear();
            ExpectColorNear(scene.cellImage(r, c).color, expected);
        }
    }

    // checkMatrixBlock is given no position and relies on the one just accepted. Cell (4, 4) was
    // free during the fade, so its new piece must show untinted.
    ASSERT_TRUE(scene.board->CheckPosition(scene.At(4, 4), OneCell()));
    scene.board->checkMatrixBlock(OneCell(), BoardScene::Picture(3), true, 3);
    EXPECT_EQ(scene.cellImage(4, 4).color, Color::White());
    ExpectColorNear(scene.cellImage(0, 0).color, BoardScene::kGameOver);
}

TEST(BoardReset, ResetColorShowsAnEmptyBoardAtFullSize) {
    BoardScene scene(8);
    scene.SaveBoard({"1234", "", "", "", "", "", "", "66666666"});
    scene.Build();
    // Build leaves the cells at scale 0 and no intro runs here, so full size can only come from
    // this call.
    scene.board->ResetColor();
    EXPECT_EQ(scene.Occupancy(), Rows(8, "........"));
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            EXPECT_FLOAT_EQ(scene.cell(r, c).gameObject().localScale.x, 1.0f);
            EXPECT_EQ(scene.cellImage(r, c).color, Color::Clear());
        }
    }
    EXPECT_EQ(Prefs::GetInt(SquareController::CellKey(0, 0)), 1);
}

}  // namespace
}  // namespace plinkora::testing
