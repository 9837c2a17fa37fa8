/*
 * Checks where the grid layout puts its children, by filling a board with cells and reading their
 * positions back. A position is the cell's centre measured from the board's centre, with y
 * pointing up. Layout runs either within a frame, which skips it when nothing has changed, or
 * through a direct call to Layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestKit.h"
#include "platform/scene/Runtime.h"
#include "platform/widgets/GridLayoutGroup.h"
#include "platform/widgets/Image.h"

namespace platform {
namespace {

struct GridFixture : ::testing::Test {
    Runtime runtime;
    // The grid's initialiser uses the board, so the board has to be declared before it.
    GameObject* board = GameObject::Create("board");
    GridLayoutGroup* grid = board->AddComponent<GridLayoutGroup>();
    std::vector<GameObject*> cells;

    // Creates the cells in child order, so an index into cells is also the order in which the grid
    // fills its places.
    void Fill(int count) {
        for (int i = 0; i < count; ++i) {
            cells.push_back(GameObject::Create("cell" + std::to_string(i), board));
        }
    }
    Vec3 At(int index) const { return cells[index]->localPosition; }
};

// The board's rule: with spacing = pitch − cell size, cell (r, c) = cell (0, 0) + (c S, −r S).
TEST_F(GridFixture, CellsSitOnePitchApartRowByRowFromTheTopLeft) {
    const float S = 76;
    board->size = {S * 10, S * 10};
    grid->constraintCount = 10;
    grid->cellSize = {S - 2, S - 2};
    grid->spacing = {2, 2};
    Fill(100);
    runtime.Frame();
    const Vec3 origin = At(0);
    // The board is 760 wide, so its left edge is at -380; half a cell of 74 further in gives -343.
    // The y value mirrors this at 343.
    EXPECT_FLOAT_EQ(origin.x, -S * 5 + (S - 2) / 2);
    EXPECT_FLOAT_EQ(origin.y, S * 5 - (S - 2) / 2);
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            // The fill is row by row, so cell (2, 3) is child 23. Asserts stop at the first
            // misplaced cell instead of reporting up to a hundred.
            const Vec3 p = At(r * 10 + c);
            ASSERT_NEAR(p.x, origin.x + c * S, 1e-3) << r << "," << c;
            ASSERT_NEAR(p.y, origin.y - r * S, 1e-3) << r << "," << c;
            // Fill sets no size, so this one must come from the layout.
            ASSERT_EQ(cells[r * 10 + c]->size, (Vec2{S - 2, S - 2}));
        }
    }
}

struct CornerCase {
    GridLayoutGroup::Corner corner;
    // Where child 0 and child 1 land in a 2 × 2 grid of 10-unit cells, no spacing.
    Vec2 first;
    // The second child shows which way a row runs, which the first alone could not.
    Vec2 second;
};

class GridCorners : public GridFixture, public ::testing::WithParamInterface<CornerCase> {};

// On a 20-unit board the cell centres lie at ±5. From UpperRight the first child sits at (5, 5)
// and the second to its left at (-5, 5).
TEST_P(GridCorners, StartCornerMirrorsTheFill) {
    board->size = {20, 20};
    grid->constraintCount = 2;
    grid->cellSize = {10, 10};
    grid->startCorner = GetParam().corner;
    Fill(4);
    grid->Layout();
    EXPECT_EQ(At(0).xy(), GetParam().first);
    EXPECT_EQ(At(1).xy(), GetParam().second);
}

using Corner = GridLayoutGroup::Corner;
INSTANTIATE_TEST_SUITE_P(Grid, GridCorners,
                         ::testing::Values(CornerCase{Corner::UpperLeft, {-5, 5}, {5, 5}},
                                           CornerCase{Corner::UpperRight, {5, 5}, {-5, 5}},
                                           CornerCase{Corner::LowerLeft, {-5, -5}, {5, -5}},
                                           CornerCase{Corner::LowerRight, {5, -5}, {-5, -5}}));

TEST_F(GridFixture, AlignmentAndPaddingPlaceTheBlockInsideTheRect) {
    board->size = {100, 100};
    grid->constraintCount = 2;
    grid->cellSize = {10, 10};
    // The first number is the left padding and the third the top: x is -50 + 5 + 5 = -40 and y is
    // 50 - 7 - 5 = 38.
    grid->padding = {5, 0, 7, 0};
    Fill(2);
    grid->Layout();
    EXPECT_EQ(At(0).xy(), (Vec2{-40, 38}));
    // One row of two cells makes a block of 20 by 10, so centring it puts the cells at x = ±5 and
    // y = 0.
    grid->childAlignment = GridLayoutGroup::Alignment::MiddleCenter;
    grid->padding = {};
    grid->Layout();
    EXPECT_EQ(At(0).xy(), (Vec2{-5, 0}));
    EXPECT_EQ(At(1).xy(), (Vec2{5, 0}));
}

TEST_F(GridFixture, InactiveChildrenAreSkippedAndChangesLayOutAgain) {
    board->size = {30, 10};
    grid->constraintCount = 3;
    grid->cellSize = {10, 10};
    Fill(3);
    runtime.Frame();
    EXPECT_EQ(At(2).x, 10);
    cells[0]->SetActive(false);
    runtime.Frame();
    EXPECT_EQ(At(1).x, -10) << "the first active child takes the first cell";
    EXPECT_EQ(At(2).x, 0);
    // Moving a child by hand does not count as a change to the grid, so the odd position survives
    // the frame.
    cells[2]->localPosition = {999, 0, 0};
    runtime.Frame();
    EXPECT_EQ(At(2).x, 999) << "nothing changed, so nothing is laid out again";
    grid->spacing = {1, 0};
    runtime.Frame();
    // The new spacing triggers a layout that overwrites the 999: the first active cell is at -10,
    // and the next is 10 + 1 further on.
    EXPECT_EQ(At(2).x, 1);
}

}  // namespace
}  // namespace platform
