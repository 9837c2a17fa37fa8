/*
 * Exercises the bitboard engine: a 10 by 10 grid packed row by row into two 64-bit words, where a
 * smaller game is played by keeping the cells outside it filled. Tests mostly start from Playing
 * (a fresh game) or Rows (a board from text), apply an operation, then compare the words, the
 * counters and single cells. Line clearing, anchor finding and placement search are checked
 * against slow loops built from the simpler methods, so those simpler methods have tests of their
 * own. Random tests use fixed seeds, so a failing board comes back on the next run.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/GameBoard.h"
#include "engine/GameBoardAligns.h"
#include "engine/GameBoardConst.h"
#include "engine/PatternManager.h"
#include "engine/SplitMixRandom.h"
#include "tests/engine/BoardRows.h"

namespace GameTessaroCore {

// Reaches the private parallel bit count.
class GameBoardProbe {
public:
    // Access to a private member is granted to one exact class, so this one has to stay in the
    // engine's namespace. Moved into the anonymous namespace below, it would be a different type
    // without that access.
    static int NumberOfSetBits(std::uint64_t i) { return GameBoard::NumberOfSetBits(i); }
};

}  // namespace GameTessaroCore

namespace {

using GameTessaroCore::GameBoard;
using GameTessaroCore::GameBoardAligns;
using GameTessaroCore::GameBoardConst;
using GameTessaroCore::PatternManager;
using GameTessaroCore::SplitMixRandom;

// Boards are copied by value for trial moves, here and in the loops below. A member that owns
// memory, such as a vector, would stop the build at this line.
static_assert(std::is_trivially_copyable_v<GameBoard>);

using GameTessaroCore::testing::Playing;
using GameTessaroCore::testing::Rows;

// Counts cell by cell over the full 10 by 10 grid, whatever the game size, so the filled cells
// outside a smaller game are included, as they are in BitCount.
int CountFilled(const GameBoard& board) {
    int filled = 0;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c)
            filled += board.CheckPosition(r, c) ? 1 : 0;
    }
    return filled;
}

TEST(Board, InitFillsExactlyTheCellsOutsideTheGame) {
    GameBoard eight = Playing(8);
    // Columns 8 and 9 of rows 0..5 in f1, of rows 6 and 7 in f2, and rows 8 and 9 (bits 47..28).
    std::uint64_t f1 = 0;
    for (int bit : {55, 54, 45, 44, 35, 34, 25, 24, 15, 14, 5, 4})
        f1 |= std::uint64_t{1} << bit;
    std::uint64_t f2 = 0;
    for (int bit : {59, 58, 49, 48})
        f2 |= std::uint64_t{1} << bit;
    for (int bit = 28; bit <= 47; ++bit)
        f2 |= std::uint64_t{1} << bit;
    EXPECT_EQ(eight.f1, f1);
    EXPECT_EQ(eight.f2, f2);
    // The cells outside the game count towards the score at this point: 100 grid cells less 64
    // game cells leave 36. Reset, tested further down, brings the score to 0 instead.
    EXPECT_EQ(eight.score, 36);
    EXPECT_EQ(eight.BitCount(), 36);

    GameBoard ten = Playing(10);
    EXPECT_EQ(ten.f1, 0u);
    EXPECT_EQ(ten.f2, 0u);
    EXPECT_EQ(ten.score, 0);
}

// A cell's index is row * 10 + column, and index 0 is the highest bit of f1. Indexes 0 to 63 sit
// at bit 63 - index of f1, the rest at bit 127 - index of f2. Row 6 is split between the words:
// column 3 is index 63, bit 0 of f1, and column 4 is index 64, bit 63 of f2.
TEST(Board, CellsMapToTheDocumentedBits) {
    struct Case {
        int row, column;
        std::uint64_t f1, f2;
    };
    const Case cases[] = {
        {0, 0, 0x8000000000000000ULL, 0}, {1, 0, std::uint64_t{1} << 53, 0}, {6, 3, 1, 0},
        {6, 4, 0, 0x8000000000000000ULL}, {9, 9, 0, std::uint64_t{1} << 28},
    };
    for (const Case& c : cases) {
        GameBoard board(10);
        EXPECT_TRUE(board.SetPosition(c.row, c.column));
        EXPECT_EQ(board.f1, c.f1) << c.row << "," << c.column;
        EXPECT_EQ(board.f2, c.f2) << c.row << "," << c.column;
        EXPECT_TRUE(board.CheckPosition(c.row, c.column));
    }
}

TEST(Board, SetAndFreePositionCountOnlyRealChanges) {
    GameBoard board = Playing(10);
    EXPECT_TRUE(board.SetPosition(4, 7));
    EXPECT_EQ(board.score, 1);
    // A cell that is already filled is refused and leaves the score at 1, so repeated calls don't
    // inflate it.
    EXPECT_FALSE(board.SetPosition(4, 7));
    EXPECT_EQ(board.score, 1);

    EXPECT_FALSE(board.FreePosition(2, 2));
    EXPECT_TRUE(board.FreePosition(4, 7));
    EXPECT_FALSE(board.CheckPosition(4, 7));
    // Freeing a cell doesn't take back the point that filling it gave. Tests that measure a
    // clearing bonus therefore set the score to 0 after building their board.
    EXPECT_EQ(board.score, 1);
}

TEST(Board, PositionsOffTheGridAreRefused) {
    struct Case {
        int row, column;
    };
    // Column 10 of row 0 would have the same index as column 0 of row 1, so row and column must
    // each be checked; a check on the index alone would let it through.
    const Case cases[] = {{-1, 0}, {0, -1}, {10, 0}, {0, 10}, {12, 12}, {-5, 3}};
    for (const Case& c : cases) {
        GameBoard board = Playing(10);
        EXPECT_FALSE(board.SetPosition(c.row, c.column)) << c.row << "," << c.column;
        EXPECT_FALSE(board.CheckPosition(c.row, c.column));
        EXPECT_FALSE(board.FreePosition(c.row, c.column));
        EXPECT_EQ(board.f1, 0u);
        EXPECT_EQ(board.f2, 0u);
        EXPECT_EQ(board.score, 0);
    }
}

TEST(Board, RshifteqMovesCellsAcrossTheWordBoundary) {
    struct Case {
        int shift;
        std::uint64_t f1, f2;
    };
    // Shifts of 0 and 64 matter most, because shifting a 64-bit value by 64 is undefined in C++
    // and a plain two-word shift would do that for one of its parts. A shift of 99 reaches the
    // last cell, and 127 goes on into the low 28 bits of f2, which hold no cell.
    const Case cases[] = {
        {0, 0x8000000000000000ULL, 0},  {1, 0x4000000000000000ULL, 0},   {63, 1, 0},
        {64, 0, 0x8000000000000000ULL}, {99, 0, std::uint64_t{1} << 28}, {127, 0, 1},
    };
    for (const Case& c : cases) {
        GameBoard dot = GameBoardConst::GET_T7_DOT(10);
        dot.Rshifteq(c.shift);
        EXPECT_EQ(dot.f1, c.f1) << c.shift;
        EXPECT_EQ(dot.f2, c.f2) << c.shift;
    }
    // Both words move at once: the low bit of f1 becomes the high bit of f2.
    GameBoard both(0x8000000000000001ULL, 0x8000000000000000ULL, 10);
    both.Rshifteq(1);
    EXPECT_EQ(both.f1, 0x4000000000000000ULL);
    EXPECT_EQ(both.f2, 0xC000000000000000ULL);
}

TEST(Board, WordOperationsLeaveCountersAlone) {
    GameBoard a(0xF0F0, 0x0FF0, 10);
    a.score = 7;
    GameBoard b(0xFF00, 0x00FF, 10);
    // Each operation changes its board in place, so each starts from a new copy of a. For f1, F0F0
    // combined with FF00 gives FFF0 for or, 0FF0 for exclusive or, and F000 for and.
    GameBoard o = a;
    o.Oreq(b);
    EXPECT_EQ(o.f1, 0xFFF0u);
    EXPECT_EQ(o.f2, 0x0FFFu);
    GameBoard x = a;
    x.Xoreq(b);
    EXPECT_EQ(x.f1, 0x0FF0u);
    EXPECT_EQ(x.f2, 0x0F0Fu);
    GameBoard n = a;
    n.Andeq(b);
    EXPECT_EQ(n.f1, 0xF000u);
    EXPECT_EQ(n.f2, 0x00F0u);
    GameBoard c = a;
    c.Noteq();
    EXPECT_EQ(c.f1, ~std::uint64_t{0xF0F0});
    EXPECT_EQ(c.f2, ~std::uint64_t{0x0FF0});
    EXPECT_EQ(o.score, 7);
    // In asks whether the argument's cells are all filled in the board it is called on: o holds
    // everything in a, but a lacks the bits that came from b.
    EXPECT_TRUE(o.In(a));
    EXPECT_FALSE(a.In(o));
}

TEST(Board, IsEqualComparesCellsOnly) {
    GameBoard a = Rows(
        "#........./........../........../........../........../"
        "........../........../........../........../.........#");
    GameBoard b = a;
    // Score, points and round are given differing values to show that equality ignores them. Tests
    // that care about the counters must compare them separately.
    b.score = 500;
    b.points = 3;
    b.round = 9;
    EXPECT_TRUE(a.IsEqual(b));
    b.SetPosition(5, 5);
    EXPECT_FALSE(a.IsEqual(b));
}

TEST(Board, SimplifyClearsCrossingLinesOnceAndScoresLines) {
    GameBoard board = Playing(10);
    // Row 3 and column 5 meet at cell 3,5, so the second attempt to fill it is refused. Both lines
    // must be found full before either is emptied, or clearing the row would break the column.
    for (int i = 0; i < 10; ++i) {
        board.SetPosition(3, i);
        board.SetPosition(i, 5);
    }
    board.SetPosition(8, 8);
    // Drops the points that SetPosition added, so that what remains is the bonus alone: two lines
    // on a size 10 board give 2 * 3 / 2 * 10 = 30.
    board.score = 0;
    GameTessaroCore::SimplifyIndex cleared = board.Simplify();
    EXPECT_EQ(cleared.GetRows(), std::vector<int>{3});
    EXPECT_EQ(cleared.GetColumns(), std::vector<int>{5});
    EXPECT_EQ(board.score, 30);
    EXPECT_EQ(board.BitCount(), 1);
    EXPECT_TRUE(board.CheckPosition(8, 8));
}

TEST(Board, FullRowOfAnEightBoardClearsButOutsideCellsStay) {
    GameBoard board = Rows(
        "......../......../......../......../......../......../"
        "######../########");
    // Row 7 is full across the eight game columns, and its cells in columns 8 and 9 belong to the
    // outside. They must survive the clearing, or later pieces could be placed beyond the game's
    // edge.
    GameTessaroCore::SimplifyIndex cleared = board.Simplify();
    EXPECT_EQ(cleared.GetRows(), std::vector<int>{7});
    EXPECT_TRUE(cleared.GetColumns().empty());
    EXPECT_EQ(board.score, 8);
    EXPECT_TRUE(board.CheckPosition(7, 8));
    EXPECT_TRUE(board.CheckPosition(7, 9));
    EXPECT_FALSE(board.CheckPosition(7, 0));
    EXPECT_TRUE(board.CheckPosition(6, 0));
    EXPECT_EQ(board.BitCount(), 36 + 6);
}

// The bonus for n lines is size * n * (n + 1) / 2, with rows and columns counted together. Two
// rows and one column on a size 10 board give 10 * 3 * 4 / 2 = 60, and all twenty lines give 10 *
// 20 * 21 / 2 = 2100.
TEST(Board, LineBonusGrowsWithLinesClearedAtOnce) {
    struct Case {
        int size, rows, columns, bonus;
    };
    const Case cases[] = {
        {10, 1, 0, 10}, {10, 1, 1, 30}, {10, 2, 1, 60}, {10, 2, 2, 100}, {10, 0, 3, 60},
        {8, 1, 0, 8},   {8, 0, 2, 24},  {8, 2, 1, 48},  {8, 2, 2, 80},   {10, 10, 10, 2100},
    };
    for (const Case& c : cases) {
        GameBoard board = Playing(c.size);
        // Rows are filled from the top and columns from the right edge, so the lines cross
        // wherever a case has both kinds, and the last game column is covered next to the outside
        // cells.
        for (int i = 0; i < c.size; ++i) {
            for (int r = 0; r < c.rows; ++r)
                board.SetPosition(r, i);
            for (int k = 0; k < c.columns; ++k)
                board.SetPosition(i, c.size - 1 - k);
        }
        board.score = 0;
        std::uint32_t lines = board.ClearFullLines();
        EXPECT_EQ(board.score, c.bonus) << c.size << " " << c.rows << "+" << c.columns;
        // The result is a bit mask with one bit for each cleared line, so its bit count must equal
        // the number of rows plus columns.
        EXPECT_EQ(std::popcount(lines), c.rows + c.columns);
        EXPECT_EQ(board.BitCount(), c.size == 8 ? 36 : 0);
    }
}

// The quick full-line test and the clearing must agree with a line-by-line check on boards
// dense enough to hold full rows, full columns and the row that straddles the two words.
TEST(Board, ClearFullLinesAgreesWithCheckEatOnDenseBoards) {
    SplitMixRandom random(20240601);
    int boardsWithLines = 0;
    for (int size : {8, 10}) {
        for (int n = 0; n < 4000; ++n) {
            GameBoard board = Playing(size);
            int empties = random.Next(0, 4);
            for (int r = 0; r < size; ++r) {
                for (int c = 0; c < size; ++c)
                    board.SetPosition(r, c);
            }
            // The draws may hit the same cell twice, so empties is an upper limit on the holes
            // rather than an exact number.
            for (int e = 0; e < empties; ++e) {
                board.FreePosition(random.Next(0, size), random.Next(0, size));
            }
            // Records the full lines while the board is still whole. The loops below then empty
            // them one after another, and a crossing cell freed with its row is simply refused
            // when its column comes.
            GameTessaroCore::RowColumnResult eat = board.CheckEat();
            GameBoard expected = board;
            int lines = static_cast<int>(eat.listRow.size() + eat.listCol.size());
            for (int r : eat.listRow) {
                for (int c = 0; c < size; ++c)
                    expected.FreePosition(r, c);
            }
            for (int c : eat.listCol) {
                for (int r = 0; r < size; ++r)
                    expected.FreePosition(r, c);
            }
            GameBoard actual = board;
            actual.score = 0;
            GameTessaroCore::SimplifyIndex cleared = actual.Simplify();
            ASSERT_EQ(cleared.GetRows(), eat.listRow) << board.ToAscii('/');
            ASSERT_EQ(cleared.GetColumns(), eat.listCol) << board.ToAscii('/');
            ASSERT_TRUE(actual.IsEqual(expected)) << board.ToAscii('/');
            // The product of two neighbouring integers is even, so the division by 2 loses
            // nothing. One line at size 8 gives 1 * 2 * 8 / 2 = 8.
            ASSERT_EQ(actual.score, lines * (lines + 1) * size / 2);
            boardsWithLines += lines > 0 ? 1 : 0;
        }
    }
    // Without a fair share of boards with full lines, the comparisons above would mostly confirm
    // that nothing happens when nothing is full.
    EXPECT_GT(boardsWithLines, 1000);
}

TEST(Board, CheckEatReportsWithoutClearing) {
    GameBoard none = Rows(
        "#.#.#.#.#./........../........../........../........../"
        "........../........../........../........../..........");
    GameTessaroCore::RowColumnResult empty = none.CheckEat();
    EXPECT_TRUE(empty.listRow.empty());
    EXPECT_TRUE(empty.listCol.empty());

    // Rows 0 and 9 and column 0 are full and share two corner cells; both kinds of line must be
    // reported although they overlap.
    GameBoard full = Rows(
        "##########/#........./#........./#........./#........./"
        "#........./#........./#........./#........./##########");
    GameBoard before = full;
    GameTessaroCore::RowColumnResult found = full.CheckEat();
    EXPECT_EQ(found.listRow, (std::vector<int>{0, 9}));
    EXPECT_EQ(found.listCol, (std::vector<int>{0}));
    EXPECT_TRUE(full.IsEqual(before));
    EXPECT_EQ(full.score, before.score);
}

TEST(Board, PlaySingleMoveAddsCellsAndRefusesCleanly) {
    GameBoard board = Playing(10);
    // With the last argument false the piece is placed without clearing lines. The points field
    // receives the gain of this one move, and the score adds it to the running total.
    EXPECT_TRUE(board.PlaySingleMove('r', 2, 3, false));
    EXPECT_EQ(board.points, 3);
    EXPECT_EQ(board.score, 3);
    EXPECT_TRUE(board.CheckPosition(2, 3));
    EXPECT_TRUE(board.CheckPosition(2, 4));
    EXPECT_TRUE(board.CheckPosition(3, 3));
    EXPECT_EQ(board.BitCount(), 3);

    GameBoard before = board;
    // The piece would overlap cells that are already filled. A refused move sets points to 0,
    // replacing the 3 from the move before, while cells and score stay as they were.
    EXPECT_FALSE(board.PlaySingleMove('o', 2, 2, true));
    EXPECT_EQ(board.points, 0);
    EXPECT_EQ(board.score, 3);
    EXPECT_TRUE(board.IsEqual(before));
}

TEST(Board, PlaySingleMoveRefusesAnchorsOutsideTheGame) {
    struct Case {
        int size;
        char letter;
        int row, column;
    };
    // Anchors are the top left corner of a piece's bounding box, so a valid anchor can still push
    // the piece over an edge. On the size 8 board 'V' from row 4 runs past row 7, and '.' at row 8
    // is on the grid but outside the game.
    const Case cases[] = {{10, 'o', 9, 0},  {10, 'o', 0, 9}, {10, 'H', 0, 6}, {10, '.', -1, 0},
                          {10, '.', 0, -1}, {8, 'V', 4, 0},  {8, '.', 8, 0},  {8, 'h', 0, 5}};
    for (const Case& c : cases) {
        GameBoard board = Playing(c.size);
        GameBoard before = board;
        EXPECT_FALSE(board.PlaySingleMove(c.letter, c.row, c.column, true))
            << c.letter << " at " << c.row << "," << c.column;
        EXPECT_FALSE(board.Free(PatternManager::GetPattern(c.letter), c.row, c.column));
        EXPECT_TRUE(board.IsEqual(before));
        EXPECT_EQ(board.score, before.score);
    }
}

TEST(Board, PlaySingleMoveWithClearingScoresPieceAndLines) {
    GameBoard board = Rows(
        "........../........../........../........../........../"
        "........../........../........../........../########..");
    board.score = 100;
    EXPECT_TRUE(board.PlaySingleMove('-', 9, 8, true));
    EXPECT_EQ(board.points, 2);
    // The piece gives 2 and fills the last two cells of row 9, which gives 10 more for the line.
    // The points field keeps the piece's 2 without the bonus.
    EXPECT_EQ(board.score, 100 + 2 + 10);
    EXPECT_EQ(board.BitCount(), 0);
}

// A score from outside (a damaged saved game, the command line) can start at the top of the
// range: points then stop there instead of overflowing.
TEST(Board, ScoresNearTheTopOfTheRangeStayThere) {
    const GameBoard start = Rows(
        "........../........../........../........../........../"
        "........../........../........../........../########..");
    struct Case {
        int score;
        int after;
    };
    // The move is worth 12. From INT_MAX - 12 it lands exactly on the limit, from INT_MAX - 11 it
    // would pass it by one, and from INT_MAX - 13 it ends one below, which shows that the cap
    // doesn't start too early.
    const Case cases[] = {{INT_MAX - 12, INT_MAX},
                          {INT_MAX - 11, INT_MAX},
                          {INT_MAX, INT_MAX},
                          {INT_MAX - 13, INT_MAX - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        GameBoard board = start;
        board.score = c.score;
        EXPECT_TRUE(board.PlaySingleMove('-', 9, 8, true));
        EXPECT_EQ(board.score, c.after);

        GameBoard searched = start;
        searched.score = c.score;
        double eval = 0;
        int anchor = -1;
        GameBoard after;
        // The search must hold the score at the limit just as a played move does. It also has to
        // pick the clearing placement: from INT_MAX - 13, '-' put anywhere else would add 2 and
        // miss the expected score.
        EXPECT_GT(searched.BestPlacement(PatternManager::GetPattern('-'), eval, anchor, after), 0);
        EXPECT_EQ(after.score, c.after);
    }
}

TEST(Board, UnknownLetterIsAnError) {
    GameBoard board = Playing(10);
    // A letter outside the catalogue throws, unlike a known piece that doesn't fit, for which the
    // call returns false.
    EXPECT_THROW(board.PlaySingleMove('Q', 0, 0, true), std::out_of_range);
}

TEST(Board, CanPutScansTheGameArea) {
    // The gap is two columns wide and eight rows high at the right edge, which admits 'o' and 'V'
    // but not '_' or 'O'.
    GameBoard open = Rows(
        "########../########../########../########../########../"
        "########../########../########../##########/##########");
    EXPECT_TRUE(open.CanPut(PatternManager::GetPattern('o')));
    EXPECT_FALSE(open.CanPut(PatternManager::GetPattern('_')));
    EXPECT_TRUE(open.CanPut(PatternManager::GetPattern('V')));
    EXPECT_FALSE(open.CanPut(PatternManager::GetPattern('O')));

    // Nothing of an 8 x 8 game lies in the filled columns 8 and 9.
    GameBoard eight = Rows(
        "#######./#######./#######./#######./#######./#######./"
        "#######./#######.");
    EXPECT_TRUE(eight.CanPut(PatternManager::GetPattern('v')));
    EXPECT_FALSE(eight.CanPut(PatternManager::GetPattern('-')));

    // A bounding box larger than the game never fits.
    GameBoard small = Playing(4);
    // The size 4 game is narrower than these two pieces, so there is no anchor to try at all. The
    // answer must be false without reaching into the rest of the grid.
    EXPECT_FALSE(small.CanPut(PatternManager::X));
    EXPECT_FALSE(small.CanPut(PatternManager::H));
    EXPECT_TRUE(small.CanPut(PatternManager::GetPattern('h')));
}

TEST(Board, CanPutOfSeveralPatternsNeedsOneThatFits) {
    GameBoard board = Rows(
        "#########./#########./#########./#########./#########./"
        "#########./#########./#########./#########./#########.");
    // Column 9 is the one free column, so both of these pieces fail on width; the second set swaps
    // one of them for the vertical 'V'.
    const GameTessaroCore::Pattern none[] = {PatternManager::GetPattern('-'),
                                             PatternManager::GetPattern('o')};
    const GameTessaroCore::Pattern some[] = {PatternManager::GetPattern('-'),
                                             PatternManager::GetPattern('V')};
    EXPECT_FALSE(board.CanPut(none));
    EXPECT_TRUE(board.CanPut(some));
    // An empty set of pieces has none that fits, so the answer is false whatever the board.
    EXPECT_FALSE(board.CanPut(std::span<const GameTessaroCore::Pattern>()));
}

TEST(Board, FreeAnchorsAreExactlyTheFreePlacements) {
    SplitMixRandom random(77);
    for (int n = 0; n < 300; ++n) {
        int size = n % 2 == 0 ? 10 : 8;
        GameBoard board = Playing(size);
        int filled = random.Next(0, size * size);
        for (int i = 0; i < filled; ++i)
            board.SetPosition(random.Next(0, size), random.Next(0, size));
        std::vector<GameTessaroCore::Pattern> patterns(PatternManager::PAT.begin(),
                                                       PatternManager::PAT.end());
        // Shapes beyond the catalogue: six across, and seven down with a foot.
        patterns.emplace_back('6', 0xFC00000000000000ULL, 6, 6, 1);
        // The constant sets bits 63, 53, 43 and so on down to 3, which is column 0 of rows 0 to 6.
        // Bit 2 is index 61, the foot at row 6, column 1, making 8 cells in a box 2 wide and 7
        // high.
        patterns.emplace_back('7', 0x8020080200802008ULL | (std::uint64_t{1} << 2), 8, 2, 7);
        for (const GameTessaroCore::Pattern& p : patterns) {
            std::uint64_t high = 0;
            std::uint64_t low = 0;
            board.FreeAnchors(p, high, low);
            // The two words use the board's own layout, so wrapping them in a size 10 board lets
            // CheckPosition read any anchor. All 100 are compared, which also demands zero bits
            // for anchors outside a size 8 game.
            GameBoard anchors(high, low, 10);
            for (int r = 0; r < 10; ++r) {
                for (int c = 0; c < 10; ++c) {
                    ASSERT_EQ(anchors.CheckPosition(r, c), board.Free(p, r, c))
                        << p.GetName() << " at " << r << "," << c << " on " << board.ToAscii('/');
                }
            }
        }
    }
}

// What BestPlacement and BestClearingPlacement must return, anchor by anchor through
// PlaySingleMove and Evaluate: the first strictly best evaluation above the bar, in row-major
// order, and the number of placements evaluated.
struct Trials {
    int tried = 0;
    // Holds the bar until some placement beats it, so a search without a winner hands the bar back
    // unchanged.
    double eval = 0;
    // Row * 10 + column of the winner, or -1 when nothing beat the bar.
    int anchor = -1;
    GameBoard after;
};

Trials EveryAnchor(const GameBoard& board, const GameTessaroCore::Pattern& p, double bar,
                   bool onlyClearing) {
    Trials best{0, bar, -1, GameBoard()};
    for (int r = 0; r + p.y <= board.size; ++r) {
        for (int c = 0; c + p.x <= board.size; ++c) {
            // This copy is played without clearing, so that CheckEat can still see full lines.
            // Lines that were full before the move count as well, so on such a board every
            // placement that fits passes as a clearing one.
            GameBoard placed = board;
            if (!placed.PlaySingleMove(p, r, c, false)) continue;
            GameTessaroCore::RowColumnResult lines = placed.CheckEat();
            if (onlyClearing && lines.listRow.empty() && lines.listCol.empty()) continue;
            GameBoard trial = board;
            trial.PlaySingleMove(p, r, c, true);
            // Counts each placement that gets evaluated, including those that don't beat the bar,
            // so tried can be above 0 while anchor stays -1.
            ++best.tried;
            const double e = trial.Evaluate();
            // The strict comparison keeps the earliest anchor when evaluations tie. The assignment
            // replaces the whole struct, so the running count has to be carried over.
            if (e > best.eval) best = {best.tried, e, r * 10 + c, trial};
        }
    }
    return best;
}

TEST(Board, BestPlacementIsEveryAnchorPlacedClearedAndEvaluated) {
    SplitMixRandom random(78);
    std::vector<GameTessaroCore::Pattern> patterns(PatternManager::PAT.begin(),
                                                   PatternManager::PAT.end());
    patterns.emplace_back('6', 0xFC00000000000000ULL, 6, 6, 1);
    int clearing = 0;
    int pending = 0;
    for (int n = 0; n < 400; ++n) {
        const int size = n % 2 == 0 ? 10 : 8;
        GameBoard board = Playing(size);
        // From empty to nearly full, so that many placements complete rows and columns.
        const int filled = random.Next(0, size * size * 2);
        for (int i = 0; i < filled; ++i)
            board.SetPosition(random.Next(0, size), random.Next(0, size));
        // Most boards as a search meets them, some with full lines still to clear.
        if (n % 4 != 0) board.Simplify();
        // Counts boards that still hold full lines before any piece is placed, a state that the
        // unsimplified quarter of the boards can supply.
        if (!board.CheckEat().listRow.empty() || !board.CheckEat().listCol.empty()) ++pending;
        // Every seventh board starts 3 points below the limit, so that scores held at the maximum
        // also pass through the search.
        board.score = n % 7 == 0 ? INT_MAX - 3 : n;
        // Minus infinity lets any finite evaluation win, while the board's own evaluation accepts
        // a placement only if it improves on the current position.
        const double bars[] = {-std::numeric_limits<double>::infinity(), board.Evaluate()};
        for (const GameTessaroCore::Pattern& p : patterns) {
            for (double bar : bars) {
                for (bool onlyClearing : {false, true}) {
                    SCOPED_TRACE(std::string(1, p.GetName()) + " on " + board.ToAscii('/') +
                                 (onlyClearing ? " clearing" : "") + " bar " + std::to_string(bar));
                    const Trials expected = EveryAnchor(board, p, bar, onlyClearing);
                    double eval = bar;
                    int anchor = -1;
                    GameBoard after;
                    const int tried = onlyClearing
                                          ? board.BestClearingPlacement(p, eval, anchor, after)
                                          : board.BestPlacement(p, eval, anchor, after);
                    ASSERT_EQ(tried, expected.tried);
                    // The doubles are compared exactly. A search that takes a shorter route to the
                    // evaluation must still produce the identical value, since a tiny difference
                    // could change which anchor wins a tie.
                    ASSERT_EQ(eval, expected.eval);
                    ASSERT_EQ(anchor, expected.anchor);
                    // Without a winner there is no resulting board to compare; the count, the
                    // evaluation and the anchor have been checked already.
                    if (anchor < 0) continue;
                    ASSERT_TRUE(after.IsEqual(expected.after));
                    ASSERT_EQ(after.score, expected.after.score);
                    ASSERT_EQ(after.points, expected.after.points);
                    ASSERT_EQ(after.size, expected.after.size);
                    if (onlyClearing) ++clearing;
                }
            }
        }
    }
    // The boards must reach the paths that matter, or agreement proves little.
    EXPECT_GT(clearing, 1000);
    EXPECT_GT(pending, 20);
}

TEST(Board, ResetEmptiesTheGameAndKeepsTheOutside) {
    GameBoard eight = Playing(8);
    eight.PlaySingleMove('O', 2, 2, false);
    // Opens a hole in the outside area, which Reset must fill again. Emptying just the game cells
    // would leave 9,9 free.
    eight.FreePosition(9, 9);
    eight.round = 4;
    eight.points = 9;
    eight.Reset();
    EXPECT_TRUE(eight.IsEqual(Playing(8)));
    EXPECT_EQ(eight.score, 0);
    EXPECT_EQ(eight.points, 0);
    EXPECT_EQ(eight.round, 0);
    EXPECT_EQ(eight.size, 8);
    // Compares addresses, not contents: after a reset the board must still point at the one shared
    // mask set for its size.
    EXPECT_EQ(eight.aligns, &GameBoardAligns::Shared(8));

    GameBoard ten = Playing(10);
    ten.PlaySingleMove('H', 0, 0, false);
    ten.Reset();
    EXPECT_EQ(ten.BitCount(), 0);
    EXPECT_EQ(ten.score, 0);

    ten.score = 5;
    // Resetting with a pattern starts the board with that piece in the top left corner, and its
    // cells don't count towards the score.
    ten.Reset(PatternManager::GetPattern('L'));
    EXPECT_EQ(ten.f1, PatternManager::GetPattern('L').f1);
    EXPECT_EQ(ten.f2, 0u);
    EXPECT_EQ(ten.score, 0);
}

TEST(Board, CopiesAreIndependentAndShareTheMasks) {
    GameBoard board = Playing(10);
    GameBoard copy = board.Clone();
    copy.SetPosition(1, 1);
    copy.score = 42;
    EXPECT_FALSE(board.CheckPosition(1, 1));
    EXPECT_EQ(board.score, 0);
    // Copies carry the pointer to the masks rather than masks of their own. Boards of equal size
    // share one set, and sizes 8 and 10 have different ones.
    EXPECT_EQ(copy.aligns, board.aligns);
    EXPECT_EQ(Playing(10).aligns, board.aligns);
    EXPECT_NE(Playing(8).aligns, board.aligns);
}

TEST(Board, SharedMasksEqualFreshlyBuiltOnes) {
    for (int size = 1; size <= 10; ++size) {
        GameBoardAligns fresh(size);
        // Constructing the object isn't enough here: Init is called before the masks are read,
        // whereas Shared hands out a set that is ready for use.
        fresh.Init();
        const GameBoardAligns& shared = GameBoardAligns::Shared(size);
        ASSERT_EQ(shared.Naligns, 2 * size);
        ASSERT_EQ(fresh.Naligns, 2 * size);
        for (int i = 0; i < size; ++i) {
            EXPECT_TRUE(shared.ROW_ALIGNS[i].IsEqual(fresh.ROW_ALIGNS[i]));
            EXPECT_TRUE(shared.COL_ALIGNS[i].IsEqual(fresh.COL_ALIGNS[i]));
            // ALIGNS lists the rows first and then the columns, so column i is found at size + i.
            // For size 8, entry 10 is column 2.
            EXPECT_TRUE(shared.ALIGNS[i].IsEqual(shared.ROW_ALIGNS[i]));
            EXPECT_TRUE(shared.ALIGNS[size + i].IsEqual(shared.COL_ALIGNS[i]));
            for (int r = 0; r < 10; ++r) {
                for (int c = 0; c < 10; ++c) {
                    // A line mask ends at the edge of the game. Row 2 of a size 8 game covers
                    // columns 0 to 7, so the filled cells in columns 8 and 9 have no part in
                    // deciding whether it is full.
                    bool inside = r < size && c < size;
                    EXPECT_EQ(shared.ROW_ALIGNS[i].CheckPosition(r, c), inside && r == i);
                    EXPECT_EQ(shared.COL_ALIGNS[i].CheckPosition(r, c), inside && c == i);
                }
            }
        }
        // Noteq flips the board it is called on, so it works on a copy of the shared mask. The
        // flipped row 0 and column 0 are what T7_CBT and T7_CRI must hold.
        GameBoard notRow = shared.ROW_ALIGNS[0];
        notRow.Noteq();
        EXPECT_TRUE(shared.T7_CBT.IsEqual(notRow));
        GameBoard notColumn = shared.COL_ALIGNS[0];
        notColumn.Noteq();
        EXPECT_TRUE(shared.T7_CRI.IsEqual(notColumn));
        EXPECT_EQ(shared.ROW_ALIGNS[0].size, size);
        EXPECT_EQ(shared.ROW_ALIGNS[0].score, 0);
    }
}

TEST(Board, ConstantBoards) {
    GameBoard zero = GameBoardConst::GET_T7_ZER(8);
    EXPECT_EQ(zero.f1, 0u);
    EXPECT_EQ(zero.f2, 0u);
    EXPECT_EQ(zero.size, 8);
    // This board comes without line masks, unlike those from Playing or Rows, so code that follows
    // aligns needs a different starting board.
    EXPECT_EQ(zero.aligns, nullptr);
    GameBoard dot = GameBoardConst::GET_T7_DOT(10);
    EXPECT_EQ(dot.f1, 0x8000000000000000ULL);
    EXPECT_EQ(dot.f2, 0u);
    EXPECT_EQ(dot.score, 0);
}

TEST(Board, RowsRoundTripThroughText) {
    const char* rows[] = {
        "#........./.#......../..#......./...#....../....#...../"
        ".....#..../......#.../.......#../........#./.........#",
        "##....../......../......../......../......../......../......../.......#",
    };
    for (const char* text : rows) {
        GameBoard board = Rows(text);
        EXPECT_EQ(board.ToAscii('/'), text);
        // Boards read from text start at 0, even the size 8 one, whose 36 outside cells are filled
        // and still appear in BitCount.
        EXPECT_EQ(board.score, 0);
        EXPECT_NE(board.aligns, nullptr);
    }
    GameBoard eight = Rows(rows[1]);
    EXPECT_EQ(eight.BitCount(), 36 + 3);
    // Without an argument the rows are separated by line breaks, with none after the last. Only
    // the game area is printed, so the outside cells don't show.
    EXPECT_EQ(eight.ToAscii(),
              "##......\n........\n........\n........\n........\n........\n"
              "........\n.......#");
}

TEST(Board, MalformedRowsAreRejected) {
    // In order: no text, a single row, one row a cell short, a foreign character, a regular 9 by 9
    // board, a separator after the last row, and a regular 4 by 4 board. Being square is therefore
    // not enough; the size must be a supported one.
    const char* bad[] = {
        "",
        "........",
        "......../......../......../......../......../......../......./........",
        "......../......../......../......../......../......../......../.......x",
        "........./........./........./........./........./........./........./"
        "........./.........",
        "......../......../......../......../......../......../......../......../",
        "..../..../..../....",
    };
    for (const char* text : bad)
        EXPECT_FALSE(GameBoard::FromRows(text).has_value()) << text;
}

TEST(Board, ParallelBitCountEqualsPopcount) {
    SplitMixRandom random(5);
    // All ones gives the largest count, 64, which no longer fits in six bits, and the alternating
    // pattern puts one set bit in each pair. Zero and the two end bits cover the remaining
    // extremes.
    const std::uint64_t edges[] = {0, 1, ~std::uint64_t{0}, 0x8000000000000000ULL,
                                   0x5555555555555555ULL};
    for (std::uint64_t value : edges) {
        EXPECT_EQ(GameTessaroCore::GameBoardProbe::NumberOfSetBits(value), std::popcount(value));
    }
    for (int i = 0; i < 10000; ++i) {
        std::uint64_t value = random.NextUInt64();
        ASSERT_EQ(GameTessaroCore::GameBoardProbe::NumberOfSetBits(value), std::popcount(value));
    }
}

TEST(Board, FilledCellsAreCountedOnceEach) {
    // The filled cells lie in both words: five from row 0 in f1, then four from row 6, columns 6
    // to 9, and the last cell of the grid in f2. A count that skipped either word would miss the
    // 10.
    GameBoard board = Rows(
        "#.#.#.#.#./........../........../........../........../"
        "........../......####/........../........../.........#");
    EXPECT_EQ(board.BitCount(), CountFilled(board));
    EXPECT_EQ(board.BitCount(), 10);
}

}  // namespace
