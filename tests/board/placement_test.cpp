/*
 * Checks how a drop point becomes a place on the board, and what is then drawn or saved there.
 * CheckPosition rounds the point to an anchor cell, may fall back to a near neighbour, and leaves
 * the result in vtPosSquare. checkMatrixBlock is given no anchor, so each call here follows a
 * successful CheckPosition; its flag chooses between a preview and a commit. A saved board has to
 * be written before Build, which loads it. The last tests ask, without any drop point, which
 * pieces still fit.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "BoardScene.h"

namespace plinkora::testing {
namespace {

using platform::Prefs;
using Rows = std::vector<std::string>;

const Rows kEmpty8(8, "........");

// Positions are in cells, measured from the centre of cell (0, 0). The expected values are whole
// numbers kept as floats because vtPosSquare is a Vec2.
struct RoundingCase {
    float row;
    float col;
    float expectedRow;
    float expectedCol;
};

TEST(PlacementTest, AnchorEstimateRoundsHalvesToEven) {
    // A tie goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and 6.5 gives 6. Rounding
    // halves up would turn 2.5 into 3 and -1.5 into -1, so these rows would fail.
    const std::vector<RoundingCase> cases = {
        {2.5f, 0.0f, 2.0f, 0.0f},  // half a pitch below row 2
        {3.5f, 0.0f, 4.0f, 0.0f},  // half a pitch below row 3
        {2.49f, 0.0f, 2.0f, 0.0f},    {2.51f, 0.0f, 3.0f, 0.0f}, {0.0f, 1.5f, 0.0f, 2.0f},
        {0.0f, 0.5f, 0.0f, 0.0f},     {-0.5f, 6.5f, 0.0f, 6.0f},  // half a pitch above the top row
        {-1.5f, -1.5f, -2.0f, -2.0f},
    };
    BoardScene scene(8);
    scene.Build();
    for (const RoundingCase& item : cases) {
        // The call returns true even for the estimate (-2, -2), so its result does not tell
        // whether the anchor is on the board.
        EXPECT_TRUE(scene.board->CheckPosColumRow(scene.At(item.row, item.col)));
        EXPECT_EQ(scene.board->vtPosSquare, platform::Vec2(item.expectedRow, item.expectedCol))
            << "P at (" << item.row << ", " << item.col << ")";
    }
}

struct FitCase {
    const char* what;
    float pitch;
    Rows board;
    Matrix piece;
    float row;  // P in cells from cell (0, 0)'s centre
    float col;
    bool fits;
    // Compared only when fits is true; the refused cases leave it as {}.
    platform::Vec2 anchor;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description with the
// parameter, so it must stay in FitCase's namespace.
void PrintTo(const FitCase& item, std::ostream* out) {
    *out << item.what;
}

class PlacementFit : public ::testing::TestWithParam<FitCase> {};

// An estimate that fits is taken with no distance limit: P at (3.49, 4.49) lies about 66.5 units
// from the centre of (3, 4), past the 64-unit reach, and still lands there. Neighbours are tried
// only if the estimate is on the board but the piece does not fit there. So column -0.6, which
// rounds to -1, is refused although column 0 is just 57.6 units away.
TEST_P(PlacementFit, EstimateOrNearestNeighbourWithinReach) {
    const FitCase& item = GetParam();
    BoardScene scene(8, item.pitch);
    scene.SaveBoard(item.board);
    scene.Build();
    // A preview from an earlier move, which a failed test must remove.
    ASSERT_TRUE(scene.board->CheckPosition(scene.At(7, 0), OneCell()));
    // With false this only draws. Cell (7, 0) is free on every board in the cases, so the old
    // preview can be placed each time.
    scene.board->checkMatrixBlock(OneCell(), BoardScene::PreviewSprite(), false, 0);

    const bool fits = scene.board->CheckPosition(scene.At(item.row, item.col), item.piece);

    EXPECT_EQ(fits, item.fits);
    if (item.fits) {
        EXPECT_EQ(scene.board->vtPosSquare, item.anchor);
    } else {
        // CheckPosition alone has to clear the old preview, since checkMatrixBlock is not called
        // again after a refusal.
        EXPECT_EQ(scene.Preview(), kEmpty8);
    }
    // Must read 100 after a hit and a miss alike, so that no distance from one search is left for
    // the next.
    EXPECT_EQ(scene.board->DisTemp, 100.0f);
}

// The middle of the 5 by 5 drawing is the anchor. This bar reaches one column to each side, so an
// anchor in column 0 puts a cell off the board and column 1 is the first that fits.
const Matrix kBar3 = PieceMatrix({".....", ".....", ".###.", ".....", "....."});
// Covers the anchor and the cell below it. P at row 2.6 rounds to 3 and needs the blocked row 4;
// row 2 is 57.6 units away and needs only rows 2 and 3.
const Matrix kTall2 = PieceMatrix({".....", ".....", "..#..", "..#..", "....."});
// Only (3, 4) is taken. At pitch 96, P at column 3.66 is 63.36 units from (3, 3) and lands there;
// at 3.68 it is 65.28 units away and is refused.
const Rows kBlocked34 = {"........", "........", "........", "....1...",
                         "........", "........", "........", "........"};

// Reach is S / 1.5 and never 100 units or more. With S = 96: 64 units.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementFit,
    ::testing::Values(
        FitCase{"free estimate, however far from its centre",
                96,
                kEmpty8,
                OneCell(),
                3.49f,
                4.49f,
                true,
                {3, 4}},
        FitCase{"blocked estimate, left neighbour in reach",
                96,
                kBlocked34,
                OneCell(),
                3.0f,
                3.55f,
                true,
                {3, 3}},
        FitCase{"blocked estimate, right neighbour in reach off the row",
                96,
                kBlocked34,
                OneCell(),
                3.3f,
                4.45f,
                true,
                {3, 5}},
        FitCase{"just inside S / 1.5", 96, kBlocked34, OneCell(), 3.0f, 3.66f, true, {3, 3}},
        FitCase{"just outside S / 1.5", 96, kBlocked34, OneCell(), 3.0f, 3.68f, false, {}},
        FitCase{"blocked, every neighbour a pitch away",
                96,
                kBlocked34,
                OneCell(),
                3.0f,
                4.0f,
                false,
                {}},
        FitCase{"S = 180: 99 units away is in reach",
                180,
                kBlocked34,
                OneCell(),
                3.0f,
                3.55f,
                true,
                {3, 3}},
        FitCase{"S = 180: 102.6 units is under S / 1.5 but not under 100",
                180,
                kBlocked34,
                OneCell(),
                3.0f,
                3.57f,
                false,
                {}},
        FitCase{"estimate off the board, though a neighbour fits",
                96,
                kEmpty8,
                OneCell(),
                3.0f,
                -0.6f,
                false,
                {}},
        FitCase{"piece off the board at the estimate, neighbour fits",
                96,
                kEmpty8,
                kBar3,
                3.0f,
                0.4f,
                true,
                {3, 1}},
        FitCase{"lower cell blocked, rescued one row up",
                96,
                {"........", "........", "........", "........", "....1...", "........", "........",
                 "........"},
                kTall2,
                2.6f,
                4.0f,
                true,
                {2, 4}}));

TEST(DropPreview, PreviewFollowsTheAnchorAndLeavesCellsAndKeysAlone) {
    BoardScene scene(8);
    const Rows saved = {"........", "........", "........", "...1....",
                        "........", "........", "........", "66666666"};
    scene.SaveBoard(saved);
    scene.Build();
    // Taken after Build, so that only what the previews do can make a difference.
    const auto keysBefore = Prefs::Entries();
    const Rows occupancyBefore = scene.Occupancy();
    const Matrix corner = PieceMatrix({".....", ".....", "..##.", "..#..", "....."});

    ASSERT_TRUE(scene.board->CheckPosition(scene.At(1, 1), corner));
    scene.board->checkMatrixBlock(corner, BoardScene::PreviewSprite(), false, 4);
    EXPECT_EQ(scene.Preview(), (Rows{"........", ".PP.....", ".P......", "........", "........",
                                     "........", "........", "........"}));
    EXPECT_EQ(scene.board->SquareChangeColor, platform::Vec2(1, 1));

    // No clearing call comes between the two moves: the new preview has to replace the old one by
    // itself.
    ASSERT_TRUE(scene.board->CheckPosition(scene.At(4, 5), corner));
    scene.board->checkMatrixBlock(corner, BoardScene::PreviewSprite(), false, 4);
    EXPECT_EQ(scene.Preview(), (Rows{"........", "........", "........", "........", ".....PP.",
                                     ".....P..", "........", "........"}));

    // The lower cell would fall on the filled row 7. P is exactly on a cell centre, so each
    // neighbour is a full pitch away and out of reach.
    EXPECT_FALSE(scene.board->CheckPosition(scene.At(6, 5), corner));
    EXPECT_EQ(scene.Preview(), kEmpty8);

    EXPECT_EQ(scene.Occupancy(), occupancyBefore);
    EXPECT_EQ(Prefs::Entries(), keysBefore);
}

TEST(DropPreview, CommitOccupiesTheCellsAndWritesOneKeyEach) {
    for (int n : {8, 10}) {
        BoardScene scene(n);
        scene.SaveBoard({"", "", "..2"});
        scene.Build();
        // Relative to the anchor this covers one cell up, the anchor, one down, and the one to the
        // right of that. At (3, 4) these are (2, 4), (3, 4), (4, 4) and (4, 5).
        const Matrix ell = PieceMatrix({".....", "..#..", "..#..", "..##.", "....."});
        const platform::Sprite sprite = BoardScene::Picture(5);

        ASSERT_TRUE(scene.board->CheckPosition(scene.At(3, 4), ell));
        scene.board->checkMatrixBlock(ell, BoardScene::PreviewSprite(), false, 5);
        // The second check must give the same answer with the preview showing: previewed cells do
        // not count as occupied.
        ASSERT_TRUE(scene.board->CheckPosition(scene.At(3, 4), ell));
        const auto before = Prefs::Entries();
        scene.board->checkMatrixBlock(ell, sprite, true, 5);

        Rows keys(n, std::string(n, '.'));
        keys[2][2] = '2';
        keys[2][4] = keys[3][4] = keys[4][4] = keys[4][5] = '5';
        EXPECT_EQ(scene.SavedKeys(), keys) << "N = " << n;
        int changed = 0;
        const auto after = Prefs::Entries();
        // Free cells already have keys, so a commit changes values and adds no entry. The loop
        // below also needs equal sizes, as it compares the two lists index by index.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            changed += after[i] != before[i];
        EXPECT_EQ(changed, 4);

        for (auto [r, c] : {std::pair{2, 4}, {3, 4}, {4, 4}, {4, 5}}) {
            EXPECT_TRUE(scene.cell(r, c).IsBlock);
            EXPECT_EQ(scene.cellImage(r, c).sprite, sprite);
            EXPECT_EQ(scene.cellImage(r, c).color, platform::Color::White());
        }
        EXPECT_EQ(scene.Preview(), scene.Rows([](int, int) { return '.'; }));
        // The landing point is the centre of the anchor cell, not of the piece's topmost cell (2,
        // 4).
        const platform::Vec3 landing = scene.board->GetPosChosenPutPiece();
        EXPECT_EQ(landing, scene.cell(3, 4).gameObject().position());
    }
}

// A null matrix stands for an absent piece. The numbers in placeable count from 1 and are listed
// in the order in which the pieces first fit.
struct ScanCase {
    const char* what;
    Rows board;
    const Matrix* p1;
    const Matrix* p2;
    const Matrix* p3;
    std::vector<int> placeable;
};

// On the empty board the single cell and the pair both fit at (0, 0), giving 2 then 3, while the 3
// by 3 square needs its centre at (1, 1) or beyond and comes last. With two holes the single cell
// fits twice but is named once.
TEST(BoardQueries, CheckCanPut3PiecesNamesEachPlaceablePieceOnceInScanOrder) {
    static const Matrix kSquare3 = PieceMatrix({".....", ".###.", ".###.", ".###.", "....."});
    static const Matrix kOne = OneCell();
    static const Matrix kPair = PieceMatrix({".....", ".....", "..##.", ".....", "....."});
    const Rows full(8, "########");
    Rows oneHole = full;
    oneHole[5][6] = '.';
    Rows pairHole = oneHole;
    pairHole[5][7] = '.';
    // Turns the drawing's '#' into picture digit 1, the form SaveBoard is given elsewhere. It
    // works on a copy, so full and oneHole keep their marks.
    auto digits = [](Rows rows) {
        for (std::string& row : rows) {
            for (char& ch : row)
                ch = ch == '#' ? '1' : '.';
        }
        return rows;
    };
    const std::vector<ScanCase> cases = {
        {"empty board: the one cell fits first", kEmpty8, &kSquare3, &kOne, &kPair, {2, 3, 1}},
        {"absent matrices are skipped", kEmpty8, nullptr, &kPair, nullptr, {2}},
        {"one hole", digits(oneHole), &kSquare3, &kOne, &kPair, {2}},
        {"two holes side by side", digits(pairHole), &kPair, &kSquare3, &kOne, {1, 3}},
        {"full board", digits(full), &kSquare3, &kOne, &kPair, {}},
    };
    for (const ScanCase& item : cases) {
        BoardScene scene(8);
        scene.SaveBoard(item.board);
        scene.Build();
        EXPECT_EQ(scene.board->CheckCanPut3Pieces(item.p1, item.p2, item.p3), item.placeable)
            << item.what;
    }
}

TEST(BoardQueries, CheckCanPutOnePiecePerSquareRefusesOffBoardAndOccupiedCells) {
    BoardScene scene(8);
    scene.SaveBoard({"", "", "", "....1"});
    scene.Build();
    const Matrix pair = PieceMatrix({".....", ".....", "..##.", ".....", "....."});
    EXPECT_TRUE(scene.board->CheckCanPutOnePiecePerSquare(pair, 0, 0));
    EXPECT_FALSE(scene.board->CheckCanPutOnePiecePerSquare(pair, 0, 7));
    // The anchor (3, 3) is free, but the pair's right cell meets the taken (3, 4). The answer is
    // for this exact anchor; no neighbour is tried.
    EXPECT_FALSE(scene.board->CheckCanPutOnePiecePerSquare(pair, 3, 3));
    EXPECT_TRUE(scene.board->CheckCanPutOnePiecePerSquare(pair, 3, 5));
    EXPECT_FALSE(scene.board->CheckCanPutOnePiecePerSquare(pair, -1, 0));
}

}  // namespace
}  // namespace plinkora::testing
