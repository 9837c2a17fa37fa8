/*
 * Checks GameBoard's Compact, Alignments and Evaluate against slower recomputations. Two helpers
 * recount the raw numbers through CheckPosition, namely neighbouring positions that differ and
 * squared line fills, and three others turn such counts into the expected doubles. Fixed boards
 * pin known counts first, then random boards compare both routes. Most comparisons are exact, so
 * the formulas here have to round just as the engine does, and changing an intermediate float to
 * double on one side can break them.
 */
#include <gtest/gtest.h>

#include "engine/GameBoard.h"
#include "engine/GameGlobal.h"
#include "engine/SplitMixRandom.h"
#include "tests/engine/BoardRows.h"

namespace {

using GameTessaroCore::GameBoard;
using GameTessaroCore::GameGlobal;

using GameTessaroCore::testing::Playing;
using GameTessaroCore::testing::Rows;

// The measures written out the long way, in the same precision steps as the engine.
double CompactOf(int borders, int size) {
    // The product is 90 for size 10 and 56 for size 8. An empty 8 board with 29 borders gives (56
    // - 29) / 56, about 0.482; the division stays in float and is widened only afterwards, which
    // the exact comparisons depend on.
    float x = static_cast<float>(size * (size - 1));
    return static_cast<double>((x - static_cast<float>(borders)) / x);
}

double AlignmentsOf(int squares, int size) {
    // The divisor is 20 * 81 = 1620 for size 10 and 16 * 49 = 784 for size 8.
    float d = static_cast<float>(2 * size) * static_cast<float>((size - 1) * (size - 1));
    return static_cast<double>(squares) / static_cast<double>(d);
}

double EvaluateOf(int filled, double alignments, double compact, int size) {
    // This can go below zero: a full 8 board has 100 filled positions, since the 36 cells outside
    // its 8x8 area count too, so free is 64 - 100 = -36.
    double free = static_cast<double>(static_cast<float>(size * size) - static_cast<float>(filled));
    return (((GameGlobal::W_free * free + 0.0) + 0.0) + GameGlobal::W_a * alignments) +
           GameGlobal::W_c * compact;
}

// Cell k of the 128 positions; positions 100..127 are never filled.
bool Filled(const GameBoard& board, int k) {
    // The range test lets callers pass k - 1 and k - 10 unchecked: positions before 0 or from 100
    // on count as empty and never reach CheckPosition.
    return k >= 0 && k < 100 && board.CheckPosition(k / 10, k % 10);
}

// Each position against the one before it and the one above it, except the first column and
// the first row of the game.
int BordersCellByCell(const GameBoard& board) {
    int borders = 0;
    for (int k = 0; k < 128; ++k) {
        // Rows from board.size on are not exempt, so position 100 is compared with 99. A full 10
        // board gets its one left border there and its ten upper borders from 100 to 109.
        bool firstColumn = k % 10 == 0 && k / 10 < board.size;
        // The limit is the board size, not 10. On an 8 board positions 8 and 9 are filled and
        // still compared with the empty space above, giving 2 of the 20 upper borders of the empty
        // board; 8 more lie under row 7 and 10 under row 9.
        bool firstRow = k < board.size;
        if (!firstColumn && Filled(board, k - 1) != Filled(board, k)) ++borders;
        if (!firstRow && Filled(board, k - 10) != Filled(board, k)) ++borders;
    }
    return borders;
}

int SquaresLineByLine(const GameBoard& board) {
    int sum = 0;
    for (int i = 0; i < board.size; ++i) {
        int row = 0;
        int column = 0;
        for (int j = 0; j < board.size; ++j) {
            row += board.CheckPosition(i, j) ? 1 : 0;
            column += board.CheckPosition(j, i) ? 1 : 0;
        }
        // Squaring favours cells that share a line: two cells in one row add 4 for that row, while
        // in separate rows they add 1 + 1.
        sum += row * row + column * column;
    }
    return sum;
}

TEST(Evaluation, KnownBoards) {
    struct Case {
        const char* name;
        GameBoard board;
        int borders;
        int squares;
        double approxEvaluate;
    };
    const Case cases[] = {
        {"empty 10", Playing(10), 0, 0, 105.0},
        {"empty 8", Playing(8), 9 + 20, 0, 30.41071},
        {"full 10",
         Rows("##########/##########/##########/##########/##########/"
              "##########/##########/##########/##########/##########"),
         1 + 10, 2000, 2.0 * 2000 / 1620 + 5 * 79.0 / 90},
        {"corner",
         Rows("#........./........../........../........../........../"
              "........../........../........../........../.........."),
         2, 2, 103.8913580},
        {"last cell",
         Rows("........../........../........../........../........../"
              "........../........../........../........../.........#"),
         4, 2, 99 + 2.0 * 2 / 1620 + 5 * 86.0 / 90},
    };
    for (const Case& c : cases) {
        const int n = c.board.size;
        double compact = CompactOf(c.borders, n);
        double alignments = AlignmentsOf(c.squares, n);
        EXPECT_EQ(c.board.Compact(), compact) << c.name;
        EXPECT_EQ(c.board.Alignments(), alignments) << c.name;
        EXPECT_EQ(c.board.Evaluate(), EvaluateOf(c.board.BitCount(), alignments, compact, n))
            << c.name;
        // The exact checks share their formulas with the helpers, so this literal catches a
        // mistake made alike on both sides.
        EXPECT_NEAR(c.board.Evaluate(), c.approxEvaluate, 1e-5) << c.name;
    }
    EXPECT_EQ(Playing(10).Compact(), 1.0);
    EXPECT_EQ(Playing(10).Evaluate(), 105.0);
    EXPECT_EQ(Playing(8).Compact(), static_cast<double>(0.48214287f));
}

TEST(Evaluation, OutsideCellsOfAnEightBoardTakePart) {
    // Filling (0,7) beside the filled (0,8): a border to its left appears, the one to its
    // right goes, and the empty (1,7) below gains one; row 0 has no upper borders.
    GameBoard empty = Playing(8);
    GameBoard edge =
        Rows(".......#/......../......../......../......../......../......../........");
    EXPECT_EQ(BordersCellByCell(empty), 29);
    EXPECT_EQ(BordersCellByCell(edge), 29 + 1 - 1 + 1);
    EXPECT_EQ(edge.Compact(), CompactOf(BordersCellByCell(edge), 8));
    // Filled outside cells count against the free cells.
    EXPECT_EQ(empty.Evaluate() - 5 * empty.Compact(), 28.0);
    GameBoard full =
        Rows("########/########/########/########/########/########/########/########");
    EXPECT_EQ(full.Evaluate(),
              EvaluateOf(100, AlignmentsOf(16 * 64, 8), CompactOf(BordersCellByCell(full), 8), 8));
    EXPECT_LT(full.Compact(), 1.0);
}

TEST(Evaluation, MatchesTheCellByCellMeasuresOnRandomBoards) {
    GameTessaroCore::SplitMixRandom random(99);
    for (int n = 0; n < 3000; ++n) {
        const int size = n % 3 == 0 ? 8 : 10;
        GameBoard board = Playing(size);
        // This is a number of draws, not of filled cells: the same cell can come up twice, which
        // is why the expected value below uses BitCount.
        int filled = random.Next(0, size * size + 1);
        for (int i = 0; i < filled; ++i)
            board.SetPosition(random.Next(0, size), random.Next(0, size));
        double compact = CompactOf(BordersCellByCell(board), size);
        double alignments = AlignmentsOf(SquaresLineByLine(board), size);
        ASSERT_EQ(board.Compact(), compact) << board.ToAscii('/');
        ASSERT_EQ(board.Alignments(), alignments) << board.ToAscii('/');
        ASSERT_EQ(board.Evaluate(), EvaluateOf(board.BitCount(), alignments, compact, size))
            << board.ToAscii('/');
    }
}

TEST(Evaluation, ScoreAndCountersDoNotMatter) {
    GameBoard a = Rows(
        "##......../##......../........../........../........../"
        "........../........../........../........../..........");
    GameBoard b = a;
    b.score = 12345;
    b.points = 9;
    b.round = 3;
    EXPECT_EQ(a.Evaluate(), b.Evaluate());
}

TEST(Evaluation, WeightsOfTheFitTermsAreOff) {
    // With both weights at 0 the fit tests never run and cannot change the value.
    EXPECT_EQ(GameGlobal::W_X, 0.0);
    EXPECT_EQ(GameGlobal::W_OVH, 0.0);
    EXPECT_EQ(GameGlobal::W_free, 1.0);
    EXPECT_EQ(GameGlobal::W_a, 2.0);
    EXPECT_EQ(GameGlobal::W_c, 5.0);
}

}  // namespace
