/*
 * Checks the board at rest: which cells exist and where, how saved picture numbers become occupied
 * cells, and how the day or night theme reaches cells and background. Saved boards go into the
 * store before Build, because the board reads the keys in its first frame. Occupancy is compared
 * as a grid of '#' and '.', while sprites and colours are read cell by cell. The last two tests
 * drive the background layer directly, without going through the board.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "BoardScene.h"

namespace plinkora::testing {
namespace {

using platform::Color;
using platform::Prefs;
using Rows = std::vector<std::string>;

// One board size with the rows to store. There may be more than n rows and columns but not fewer,
// since the test indexes saved[r][c] up to n - 1.
struct SavedBoardCase {
    int n;
    Rows saved;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case as, say, 8x8
// instead of dumping its bytes.
void PrintTo(const SavedBoardCase& item, std::ostream* out) {
    *out << item.n << "x" << item.n;
}

class BoardGridSaved : public ::testing::TestWithParam<SavedBoardCase> {};

TEST_P(BoardGridSaved, ShowsSavedCellsWithTheirPictures) {
    const SavedBoardCase& param = GetParam();
    BoardScene scene(param.n);
    scene.SaveBoard(param.saved);
    scene.Build();

    // Cuts the stored rows to the n × n part the board shows: for n = 8 the row "0.....6.33"
    // becomes "0.....6." and then "#.....#.".
    Rows expected = param.saved;
    for (std::string& row : expected)
        row.resize(param.n);
    expected.resize(param.n);
    for (std::string& row : expected) {
        for (char& ch : row)
            ch = ch == '.' ? '.' : '#';
    }
    EXPECT_EQ(scene.Occupancy(), expected);
    for (int r = 0; r < param.n; ++r) {
        for (int c = 0; c < param.n; ++c) {
            const char saved = param.saved[r][c];
            const platform::Image& image = scene.cellImage(r, c);
            if (saved == '.') {
                EXPECT_EQ(image.color, Color::Clear()) << r << "," << c;
                continue;
            }
            EXPECT_EQ(image.sprite, BoardScene::Picture(saved - '0')) << r << "," << c;
            // The cell holds its picture a second time in colorBoomSquare; both must agree after
            // loading.
            EXPECT_EQ(scene.cell(r, c).colorBoomSquare, image.sprite);
            EXPECT_EQ(image.color, Color::White());
        }
    }
}

// The 8 × 8 case stores pictures in rows and columns 8 and 9 too: they are never read.
INSTANTIATE_TEST_SUITE_P(BothSizes, BoardGridSaved,
                         ::testing::Values(SavedBoardCase{8,
                                                          {
                                                              "0.....6.33",
                                                              "..1.....33",
                                                              "..2.....33",
                                                              "........33",
                                                              "........33",
                                                              ".....4..33",
                                                              "........33",
                                                              "5......633",
                                                              "3333333333",
                                                              "3333333333",
                                                          }},
                                           SavedBoardCase{10,
                                                          {
                                                              "0........6",
                                                              ".1........",
                                                              "..2.......",
                                                              "..........",
                                                              "..........",
                                                              ".....4....",
                                                              "..........",
                                                              "..........",
                                                              ".........3",
                                                              "5555555555",
                                                          }}));

TEST(BoardGrid, CreatesOnlyNByNCellsOnePitchApart) {
    for (int n : {8, 10}) {
        BoardScene scene(n);
        scene.Build();
        const float pitch = scene.pitch();
        std::vector<OneSquare*> cells;
        // Counts the cells that really exist under the board, 64 or 100, so surplus cells that no
        // matrix slot points to would show up as well.
        scene.board->gameObject().GetComponentsInChildren(cells);
        EXPECT_EQ(static_cast<int>(cells.size()), n * n) << "N = " << n;
        if (n == 8) {
            // Row 8 lies outside an 8 × 8 board, so its slot in MatrixSquare must stay empty.
            EXPECT_FALSE(scene.board->MatrixSquare[8][0]);
        }

        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                const platform::GameObject& cell = scene.cell(r, c).gameObject();
                // Expected places are measured from cell (0, 0), with y falling as rows grow. This
                // pins the spacing and the overlap of the two layers, not where the board as a
                // whole sits.
                const platform::Vec3 expected =
                    scene.At(static_cast<float>(r), static_cast<float>(c));
                EXPECT_NEAR(cell.position().x, expected.x, 1e-3f) << r << "," << c;
                EXPECT_NEAR(cell.position().y, expected.y, 1e-3f) << r << "," << c;
                const platform::Vec3 image = scene.backgroundImage(r, c).gameObject().position();
                EXPECT_NEAR(image.x, expected.x, 1e-3f);
                EXPECT_NEAR(image.y, expected.y, 1e-3f);
                EXPECT_EQ(cell.size, platform::Vec2(pitch - 2, pitch - 2));
                EXPECT_EQ(scene.cellImage(r, c).gameObject().size, cell.size);
            }
        }
        // Hidden until an intro animation; the background shows the day's empty cell.
        EXPECT_EQ(scene.Shown(), Rows(n, std::string(n, '.')));
        EXPECT_EQ(scene.backgroundImage(n - 1, n - 1).sprite, BoardScene::Day());
        EXPECT_EQ(scene.backgroundImage(n - 1, n - 1).color, BoardScene::kNormal);
        EXPECT_EQ(scene.background->spriteDefault, BoardScene::Day());
        EXPECT_EQ(SquareController::SquareControllerIns.get(), scene.board);
    }
}

// One key of row 0: value is written only when store is true, and picture matters only when
// occupied is true.
struct PictureIndexCase {
    const char* what;
    bool store;
    int value;
    bool occupied;
    int picture;
};

// A damaged store may hold any number: negatives leave the cell free, indexes beyond the
// eight pictures wrap around the list, a key never written reads as the first picture.
TEST(BoardGrid, SavedPictureIndexAlwaysShowsAValidPicture) {
    // The position in this list is the column, so the ten cases fill row 0 of a 10 × 10 board. The
    // logged key names below depend on this order, and the string case must stay last. Only −1
    // leaves a cell free; −5 and INT_MIN count as filled and show picture 0, while INT_MAX % 8
    // gives picture 7.
    const std::vector<PictureIndexCase> cases = {
        {"free", true, -1, false, 0},
        // The engine counts every value but −1 as filled: the view shows what it counts.
        {"other negative", true, -5, true, 0},
        {"very negative", true, INT_MIN, true, 0},
        {"first", true, 0, true, 0},
        {"last", true, 7, true, 7},
        {"one past the end", true, 8, true, 0},
        {"far past the end", true, 1000, true, 1000 % 8},
        {"largest", true, INT_MAX, true, INT_MAX % 8},
        {"never written", false, 0, true, 0},
        {"a string", false, 0, true, 0},
    };
    BoardScene scene(10);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string& key = SquareController::CellKey(0, static_cast<int>(i));
        if (cases[i].store) {
            Prefs::SetInt(key, cases[i].value);
        } else {
            // The scene's constructor wrote −1 to this key; without the delete the cell would load
            // as free instead of as a key without a value.
            Prefs::DeleteKey(key);
        }
    }
    // Puts text under the last case's key after the loop deleted it. Even a string of digits is no
    // saved number, so the cell shows picture 0, not 3.
    Prefs::SetString(SquareController::CellKey(0, static_cast<int>(cases.size() - 1)), "3");
    scene.Build();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PictureIndexCase& item = cases[i];
        OneSquare& cell = scene.cell(0, static_cast<int>(i));
        EXPECT_EQ(cell.IsBlock, item.occupied) << item.what;
        if (item.occupied) {
            EXPECT_EQ(cell.image->sprite, BoardScene::Picture(item.picture)) << item.what;
            EXPECT_EQ(cell.image->color, Color::White()) << item.what;
        } else {
            EXPECT_EQ(cell.image->color, Color::Clear()) << item.what;
        }
    }
    EXPECT_TRUE(scene.LoggedAtAnyLevel(
        "OneSquare: saved picture 1000 beyond the 8 pictures, showing picture 0"));
    // Odd values must be logged under their own keys: −5 in column 1, INT_MIN in column 2, the
    // missing key in column 8 and the string in column 9.
    for (const char* said :
         {"NumberImageSquare_0_1 holds -5", "NumberImageSquare_0_2 holds -2147483648",
          "NumberImageSquare_0_8 holds no number", "NumberImageSquare_0_9 holds no number"}) {
        EXPECT_TRUE(scene.LoggedAtAnyLevel(std::string("Saved cell ") + said +
                                           "; it counts as filled, with the first picture"))
            << said;
    }
}

TEST(BoardGrid, WithoutPicturesOrControllerSavedCellsNeverCrash) {
    {
        BoardScene scene(8);
        scene.SaveBoard({"3"});
        scene.Build(/*withController=*/false);
        EXPECT_FALSE(scene.cell(0, 0).IsBlock) << "no game controller: saved cells stay free";
    }
    {
        BoardScene scene(8);
        scene.SaveBoard({"3"});
        scene.Build();
        // Build has already shown picture 3, so the list is emptied afterwards and the saved cells
        // are loaded again: the cell must stay filled but give up its old sprite.
        scene.controller->SpriteOnePiece.clear();
        scene.board->StartGameOneSquare();
        EXPECT_TRUE(scene.cell(0, 0).IsBlock) << "still occupied, as the engine board is";
        EXPECT_FALSE(scene.cell(0, 0).image->sprite.valid());
    }
}

TEST(BoardGrid, InitScaleHidesBothLayers) {
    BoardScene scene(8);
    scene.Build();
    scene.board->ResetColor();
    for (int r = 0; r < 8; ++r) {
        // ResetColor enlarges the cells; the background images are scaled by hand, so the ASSERT
        // has both layers visible before InitScale must hide them.
        for (int c = 0; c < 8; ++c)
            scene.backgroundImage(r, c).gameObject().SetLocalScale(1.0f);
    }
    ASSERT_EQ(scene.Shown(), Rows(8, "oooooooo"));
    scene.board->InitScale();
    EXPECT_EQ(scene.Shown(), Rows(8, "........"));
}

struct ThemeCase {
    const char* stored;  // null: key absent
    platform::Sprite expected;
};

// The theme is read while the scene starts, so the key is set before Build. Only 1 selects the
// night sprite; 0, 2 and an absent key give the day sprite.
TEST(BoardTheme, ThemeKeyChoosesTheEmptyCellSprite) {
    const std::vector<ThemeCase> cases = {
        {nullptr, BoardScene::Day()},
        {"0", BoardScene::Day()},
        {"1", BoardScene::Night()},
        {"2", BoardScene::Day()},
    };
    for (const ThemeCase& item : cases) {
        BoardScene scene(8);
        if (item.stored) Prefs::SetInt("FirstNightDays", std::stoi(item.stored));
        scene.Build();
        const char* label = item.stored ? item.stored : "absent";
        EXPECT_EQ(scene.cell(3, 3).color1, item.expected) << label;
        EXPECT_EQ(scene.backgroundImage(3, 3).sprite, item.expected) << label;
        EXPECT_EQ(scene.background->spriteDefault, item.expected) << label;
    }
}

TEST(BoardTheme, SetStartColorOnAnOccupiedCellOnlyChangesItsThemeSprite) {
    BoardScene scene(8);
    scene.SaveBoard({"2."});
    scene.Build();
    OneSquare& occupied = scene.cell(0, 0);
    OneSquare& free = scene.cell(0, 1);
    // Both cells get a running animation, and the free one is also painted white, so the checks
    // can see what SetStartColor stops and clears on one and leaves alone on the other.
    occupied.AnimationEat();
    free.AnimationEat();
    free.image->color = Color::White();
    scene.Frames(2);
    const Color occupiedColor = occupied.image->color;

    Prefs::SetInt("FirstNightDays", 1);
    // No scene start follows the key change here, so the static ReadTheme takes the new theme in
    // before SetStartColor uses it.
    OneSquare::ReadTheme();
    occupied.SetStartColor();
    free.SetStartColor();

    // An occupied cell keeps its picture, its mid-animation colour and the running animation; a
    // free one stops and goes transparent.
    EXPECT_EQ(occupied.color1, BoardScene::Night());
    EXPECT_EQ(occupied.image->sprite, BoardScene::Picture(2));
    EXPECT_EQ(occupied.image->color, occupiedColor);
    EXPECT_TRUE(occupied.animation->IsPlaying());
    EXPECT_EQ(free.color1, BoardScene::Night());
    EXPECT_FALSE(free.animation->IsPlaying());
    EXPECT_EQ(free.image->color, Color::Clear());
}

TEST(BoardTheme, NightDaySwitchKeepsPiecesAndRepaintsTheBackground) {
    BoardScene scene(8);
    const Rows saved = {"1.......", ".2......", "..3.....", "........",
                        "........", "........", "........", "......45"};
    scene.SaveBoard(saved);
    scene.Build();
    // A leftover preview tint, which the repaint must turn back to normal.
    scene.backgroundImage(4, 4).color = BoardScene::kChosen;

    Prefs::SetInt("FirstNightDays", 1);
    // Unlike the test above, this one does not call ReadTheme: the board call itself has to pick
    // up the new key.
    scene.board->setColorNightDaysOneSquare();

    EXPECT_EQ(scene.Occupancy(),
              scene.Rows([&](int r, int c) { return saved[r][c] == '.' ? '.' : '#'; }));
    EXPECT_EQ(scene.cellImage(7, 7).sprite, BoardScene::Picture(5));
    EXPECT_EQ(scene.cellImage(7, 7).color, Color::White());
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(scene.cell(r, c).color1, BoardScene::Night());
            EXPECT_EQ(scene.backgroundImage(r, c).sprite, BoardScene::Night());
            EXPECT_EQ(scene.backgroundImage(r, c).color, BoardScene::kNormal);
        }
    }
}

TEST(BackgroundLayer, ChangeSpriteImageTakesColumnThenRow) {
    BoardScene scene(8);
    scene.Build();
    scene.background->ChangeSpriteImage(2, 5, false);
    // The arguments are column 2, row 5, so the mark appears at Preview()[5][2]. False shows the
    // dragged piece's picture in the chosen tint, and true restores the cell.
    EXPECT_EQ(scene.Preview(), (Rows{"........", "........", "........", "........", "........",
                                     "..P.....", "........", "........"}));
    scene.background->ChangeSpriteImage(2, 5, true);
    EXPECT_EQ(scene.Preview(), Rows(8, "........"));
    EXPECT_EQ(scene.backgroundImage(5, 2).sprite, BoardScene::Day());
}

TEST(BackgroundLayer, RestoresItsBuildSpriteUntilTheNextFullRepaint) {
    BoardScene scene(8);
    scene.Build();
    // ChangeSprite paints the images but leaves spriteDefault at the day sprite from Build.
    // Restoring (1, 1) therefore brings back day while its neighbour (1, 2) stays night.
    scene.background->ChangeSprite(BoardScene::Night());
    scene.background->ChangeSpriteImage(1, 1, false);
    scene.background->ChangeSpriteImage(1, 1, true);
    EXPECT_EQ(scene.backgroundImage(1, 1).sprite, BoardScene::Day());
    EXPECT_EQ(scene.backgroundImage(1, 2).sprite, BoardScene::Night());

    // A full repaint covers the restored cell too, yet it also leaves spriteDefault at day.
    scene.background->ChangeColorImage(BoardScene::Night());
    EXPECT_EQ(scene.backgroundImage(1, 1).sprite, BoardScene::Night());
    EXPECT_EQ(scene.background->spriteDefault, BoardScene::Day());
}

}  // namespace
}  // namespace plinkora::testing
