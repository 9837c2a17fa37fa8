/*
 * Tests the search for piece placements by reaching its answers another way: replaying a returned
 * move on a copy of the board, chaining single-letter searches by hand, or comparing two search
 * objects. EvaluateSingleMove yields an anchor, an evaluation and the resulting board, which feeds
 * the next letter; the three-letter searches yield a Move that ValidateMove can check.
 * EvaluateSingleMove and SearchBestMove add to the object's running nevals, so tests of counts use
 * fresh objects or allow for the earlier total.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/GameBoard.h"
#include "engine/GameGlobal.h"
#include "engine/Move.h"
#include "engine/PatternManager.h"
#include "engine/SearchMove.h"
#include "engine/SplitMixRandom.h"
#include "engine/ValidateMove.h"
#include "tests/engine/BoardRows.h"

namespace {

using GameTessaroCore::GameBoard;
using GameTessaroCore::Move;
using GameTessaroCore::SearchMove;
using GameTessaroCore::SingleMove;
using GameTessaroCore::ValidateMove;

using GameTessaroCore::testing::Playing;
using GameTessaroCore::testing::Rows;

// No two empty cells touch, so only the one-cell piece fits.
const char* const Checkerboard =
    "#.#.#.#.#./.#.#.#.#.#/#.#.#.#.#./.#.#.#.#.#/#.#.#.#.#./"
    ".#.#.#.#.#/#.#.#.#.#./.#.#.#.#.#/#.#.#.#.#./.#.#.#.#.#";

// filled counts draws, not cells: a cell drawn twice is set once, so 60 draws on an 8 x 8 board
// set at most 60 cells.
GameBoard RandomBoard(GameTessaroCore::SplitMixRandom& random, int size, int filled) {
    GameBoard board = Playing(size);
    for (int i = 0; i < filled; ++i)
        board.SetPosition(random.Next(0, size), random.Next(0, size));
    board.Simplify();
    return board;
}

// One order placed greedily, letter by letter, through the public single-letter search.
struct Chain {
    double eval = 0;
    std::uint32_t nevals = 0;
};

// Each search runs on the board the previous one returned; a letter that fits nowhere passes it on
// unchanged. The eval is that of the third step alone, while nevals sums all three: three '.' on
// an empty 10 x 10 board give 100 + 99 + 98 = 297.
Chain PlaceInOrder(const GameBoard& board, char a, char b, char c) {
    SearchMove search;
    SingleMove s1 = search.EvaluateSingleMove(board, a);
    SingleMove s2 = search.EvaluateSingleMove(s1.gameBoard, b);
    SingleMove s3 = search.EvaluateSingleMove(s2.gameBoard, c);
    return {s3.eval, search.nevals};
}

// Trials equal the anchors at which the piece fits. 'o' spans two rows and two columns, so an
// empty 10 x 10 board has 9 x 9 = 81 anchors for it and an 8 x 8 board 7 x 7 = 49.
TEST(Search, SingleMoveOnEmptyBoards) {
    struct Case {
        int size;
        char letter;
        int row, column;
        double approxEval;
        std::uint32_t trials;
    };
    const Case cases[] = {
        {10, '.', 0, 0, 103.89136, 100},
        {10, 'o', 0, 0, 100.79753, 81},
        {8, '.', 7, 7, 29.41582, 64},
        {8, 'o', 6, 6, 0, 49},
    };
    for (const Case& c : cases) {
        GameBoard board = Playing(c.size);
        SearchMove search;
        SingleMove move = search.EvaluateSingleMove(board, c.letter);
        EXPECT_EQ(move.patternCharacter, c.letter);
        EXPECT_EQ(move.row, c.row) << c.size << " " << c.letter;
        EXPECT_EQ(move.column, c.column) << c.size << " " << c.letter;
        EXPECT_EQ(search.nevals, c.trials) << c.size << " " << c.letter;
        // A zero in the table means no approximate value is given; the exact comparison with the
        // replayed board still applies.
        if (c.approxEval != 0) {
            EXPECT_NEAR(move.eval, c.approxEval, 1e-5);
        }

        GameBoard expected = board;
        ASSERT_TRUE(expected.PlaySingleMove(c.letter, c.row, c.column, true));
        EXPECT_EQ(move.eval, expected.Evaluate());
        EXPECT_TRUE(move.gameBoard.IsEqual(expected));
        EXPECT_EQ(move.gameBoard.score, expected.score);
        EXPECT_EQ(move.gameBoard.points, expected.points);
    }
}

TEST(Search, EqualEvaluationsKeepTheFirstInRowMajorOrder) {
    GameBoard board = Playing(10);
    GameBoard corner = board;
    corner.PlaySingleMove('.', 0, 0, true);
    GameBoard otherCorner = board;
    otherCorner.PlaySingleMove('.', 0, 9, true);
    // Without a real tie between these corners, the result below would show nothing about how
    // equal evaluations are resolved.
    ASSERT_EQ(corner.Evaluate(), otherCorner.Evaluate());
    SearchMove search;
    SingleMove move = search.EvaluateSingleMove(board, '.');
    EXPECT_EQ(move.row, 0);
    EXPECT_EQ(move.column, 0);
}

// With no legal anchor the result is row 0, column 0, which also names a real cell, so the anchor
// alone does not tell a caller that the piece failed to fit. The preset 5 shows that nevals
// neither grows nor is cleared.
TEST(Search, SingleMoveThatFitsNowhereLeavesTheBoard) {
    GameBoard board = Rows(Checkerboard);
    board.score = 77;
    SearchMove search;
    search.nevals = 5;
    SingleMove move = search.EvaluateSingleMove(board, 'o');
    EXPECT_EQ(move.row, 0);
    EXPECT_EQ(move.column, 0);
    EXPECT_EQ(move.eval, 0.0);
    EXPECT_TRUE(move.gameBoard.IsEqual(board));
    EXPECT_EQ(move.gameBoard.score, 77);
    EXPECT_EQ(search.nevals, 5u);
}

TEST(Search, SingleMoveCountsTheLinesItClears) {
    GameBoard board = Rows(
        "........../........../........../........../........../"
        "........../........../........../........../########..");
    board.score = 40;
    SearchMove search;
    SingleMove move = search.EvaluateSingleMove(board, '-');
    EXPECT_EQ(move.row, 9);
    EXPECT_EQ(move.column, 8);
    EXPECT_EQ(move.eval, 105.0);
    EXPECT_EQ(move.gameBoard.BitCount(), 0);
    // 40 was there before, 2 comes from the two cells placed in columns 8 and 9, and 10 from the
    // row they complete.
    EXPECT_EQ(move.gameBoard.score, 40 + 2 + 10);
}

TEST(Search, BestMoveSearchesEachDistinctOrderOnce) {
    struct Case {
        std::array<char, 3> letters;
        std::array<int, 6> searched;
    };
    // Each flag in searched belongs to the same index in orders. For o, o, t the orders 0 1 2 and
    // 1 0 2 both spell o o t, so only the first is flagged; three of the six remain.
    const Case cases[] = {
        {{'o', 'o', 'o'}, {1, 0, 0, 0, 0, 0}},
        {{'o', 'o', 't'}, {1, 1, 0, 0, 1, 0}},
        {{'o', 't', 'o'}, {1, 1, 1, 0, 0, 0}},
        {{'L', 'h', 'i'}, {1, 1, 1, 1, 1, 1}},
    };
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    GameBoard board = Rows(
        "###......./##......../#........./........../........../"
        "........../........../........../........../..........");
    for (const Case& c : cases) {
        std::uint32_t expected = 0;
        // Starts below 0, so that an order ending in evaluation 0 still sets the value to compare.
        double best = -1;
        for (int i = 0; i < 6; ++i) {
            if (!c.searched[i]) continue;
            Chain chain = PlaceInOrder(board, c.letters[orders[i][0]], c.letters[orders[i][1]],
                                       c.letters[orders[i][2]]);
            expected += chain.nevals;
            best = std::max(best, chain.eval);
        }
        SearchMove search;
        Move move = search.SearchBestMove(board, c.letters);
        EXPECT_EQ(search.nevals, expected) << std::string(c.letters.begin(), c.letters.end());
        EXPECT_EQ(move.eval, best);
    }
}

TEST(Search, BestMoveMayReorderTheLetters) {
    // The vertical bar only fits in the last column; placed last it clears two columns and the
    // row it completes, so the best order puts the single cells first.
    GameBoard board = Rows(
        "#########./#########./#########./#########./########../"
        "#########./#########./#########./#########./#########.");
    SearchMove search;
    Move move = search.SearchBestMove(board, {'V', '.', 'i'});
    // The letters come back in order of placement, so they are sorted before comparing. The
    // expected list follows character codes: '.' is 46, 'V' 86, 'i' 105.
    std::array<char, 3> sorted = move.pieceCharaters;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<char, 3>{'.', 'V', 'i'}));
    EXPECT_NE(move.pieceCharaters, (std::array<char, 3>{'V', '.', 'i'}));
    EXPECT_TRUE(ValidateMove::IsvalidMove(board, move));

    // Replaying the returned letters at the returned anchors gives the returned board.
    GameBoard replay = board;
    // Letter i goes with position i, and the order matters: a later piece may need cells that an
    // earlier one cleared.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(replay.PlaySingleMove(move.pieceCharaters[i], move.piecePositions[i].row,
                                          move.piecePositions[i].column, true));
    }
    EXPECT_TRUE(replay.IsEqual(move.gameBoard));
    EXPECT_EQ(replay.score, move.gameBoard.score);
    EXPECT_EQ(move.eval, replay.Evaluate());
}

// Every order ends with evaluation 0, and an equal value does not displace the first, so the
// letters keep their given order. The positions read 0, 0, not the -1, -1 of a newly built Move.
TEST(Search, BestMoveWithNoThirdPlacementReturnsTheFirstOrder) {
    GameBoard board = Rows(Checkerboard);
    SearchMove search;
    Move move = search.SearchBestMove(board, {'o', 'O', 'h'});
    EXPECT_EQ(move.eval, 0.0);
    EXPECT_EQ(move.pieceCharaters, (std::array<char, 3>{'o', 'O', 'h'}));
    for (const GameTessaroCore::Position& p : move.piecePositions) {
        EXPECT_EQ(p.row, 0);
        EXPECT_EQ(p.column, 0);
    }
    EXPECT_TRUE(move.gameBoard.IsEqual(board));
}

// The global counter receives the object's whole nevals, the preset 1000 included: 1000 + 297 =
// 1297. Three equal letters make one distinct order, hence one chain of counts. Other tests also
// raise the counter, so only the difference is compared.
TEST(Search, BestMoveAddsItsCountToTheGlobalTally) {
    SearchMove search;
    search.nevals = 1000;
    std::uint64_t before = GameTessaroCore::GameGlobal::EvalCount.load();
    search.SearchBestMove(Playing(10), {'.', '.', '.'});
    EXPECT_EQ(GameTessaroCore::GameGlobal::EvalCount.load() - before, search.nevals);
    EXPECT_EQ(search.nevals, 1000u + 100 + 99 + 98);
}

TEST(Search, ValidatorReplaysTheMove) {
    GameBoard board = Rows(
        "####....../###......./........../........../........../"
        "........../........../........../........../..........");
    SearchMove search;
    Move move = search.SearchBestMove(board, {'L', 'o', '_'});
    ASSERT_GT(move.eval, 0.0);
    EXPECT_TRUE(ValidateMove::IsvalidMove(board, move));

    Move moved = move.Clone();
    // Row 0 becomes 1 and any other row becomes 0, so the new anchor is sure to differ from the
    // returned one.
    moved.piecePositions[2] =
        GameTessaroCore::Position(moved.piecePositions[2].row == 0 ? 1 : 0, 0);
    EXPECT_FALSE(ValidateMove::IsvalidMove(board, moved));
    Move swapped = move.Clone();
    // Letters and anchors stay right here; the altered board alone must make the validator refuse
    // the move.
    swapped.gameBoard.SetPosition(9, 9);
    EXPECT_FALSE(ValidateMove::IsvalidMove(board, swapped));
}

// RecSearch keeps the letters in the order it is given. When all three fit, the greedy chain is
// one of the sequences it covers, so its best cannot be lower.
TEST(Search, ExhaustiveSearchIsAtLeastAsGoodAsTheGreedyOrder) {
    GameTessaroCore::SplitMixRandom random(3);
    for (int n = 0; n < 6; ++n) {
        GameBoard board = RandomBoard(random, 8, 60);
        std::array<char, 3> letters = {'r', 'i', '-'};
        SearchMove search;
        Move order(letters, 0, 1, 2, board);
        Move bar(letters, 0, 1, 2, board);
        std::uint32_t leaves = 0;
        Move best = search.RecSearch(board, order, bar, leaves);
        EXPECT_EQ(search.depth, 0);
        Chain greedy = PlaceInOrder(board, 'r', 'i', '-');
        EXPECT_GE(best.eval, greedy.eval) << board.ToAscii('/');
        // A crowded board may have no room for all three pieces; the evaluation is then 0 and
        // there is no move to replay.
        if (best.eval > 0) {
            EXPECT_TRUE(ValidateMove::IsvalidMove(board, best));
            EXPECT_EQ(best.eval, best.gameBoard.Evaluate());
            EXPECT_GT(leaves, 0u);
        }
    }
}

TEST(Search, ExhaustiveSearchCountsEveryCompletePlacement) {
    // Three single cells on an empty 8 x 8 game never complete a line: 64 x 63 x 62 leaves.
    GameBoard board = Playing(8);
    SearchMove search;
    Move order({'.', '.', '.'}, 0, 1, 2, board);
    std::uint32_t leaves = 0;
    Move best = search.RecSearch(board, order, Move({'.', '.', '.'}, 0, 1, 2, board), leaves);
    // That is 249984. Complete placements are counted through the reference argument, while nevals
    // stays at 0.
    EXPECT_EQ(leaves, 64u * 63u * 62u);
    EXPECT_EQ(search.nevals, 0u);
    EXPECT_TRUE(ValidateMove::IsvalidMove(board, best));
    EXPECT_EQ(best.eval, best.gameBoard.Evaluate());
}

TEST(Search, BestSingleMoveOverSeveralLetters) {
    GameBoard board = Rows(
        "#########./#########./#########./#########./#########./"
        "#########./#########./#########./#########./..........");
    SearchMove search;
    const char letters[] = {'.', 'H', 'h'};
    SingleMove best = search.SearchBestSingleMove(board, letters);
    SearchMove single;
    double dot = single.EvaluateSingleMove(board, '.').eval;
    double bar = single.EvaluateSingleMove(board, 'H').eval;
    // A single cell completes at most one line on this board. 'H' has to beat it, or picking 'H'
    // over the first letter would prove nothing.
    ASSERT_GT(bar, dot);
    EXPECT_EQ(best.patternCharacter, 'H');
    EXPECT_EQ(best.eval, bar);
    const char same[] = {'o', 'o'};
    EXPECT_EQ(search.SearchBestSingleMove(Playing(10), same).patternCharacter, 'o');
}

// The letter with the best single placement goes first, here 'V' although '.' is listed before it.
// eval describes the final board, not a sum over the steps.
TEST(Search, GreedyPlacesTheBestLetterFirst) {
    GameBoard board = Rows(
        "#########./#########./#########./#########./#########./"
        "#########./#########./#########./#########./..........");
    SearchMove search;
    Move move = search.SearchBestMoveGreedily(board, {'.', 'V', 'o'});
    std::array<char, 3> sorted = move.pieceCharaters;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<char, 3>{'.', 'V', 'o'}));
    EXPECT_EQ(move.pieceCharaters[0], 'V');
    EXPECT_EQ(move.eval, move.gameBoard.Evaluate());
    EXPECT_TRUE(ValidateMove::IsvalidMove(board, move));
}

// Whatever RememberBoard keeps must not show from outside. The second 'o' and the whole second
// pass repeat earlier questions, yet nevals has to rise as if each were searched anew. Neither
// object is reset, so running totals are compared.
TEST(Search, RememberedBoardGivesTheSameResultsAndCounts) {
    GameTessaroCore::SplitMixRandom random(21);
    GameBoard board = RandomBoard(random, 10, 65);
    board.score = 321;
    SearchMove plain;
    SearchMove remembering;
    remembering.RememberBoard(board);
    for (int pass = 0; pass < 2; ++pass) {
        for (char letter : {'o', 'L', '.', 'o'}) {
            SingleMove a = plain.EvaluateSingleMove(board, letter);
            SingleMove b = remembering.EvaluateSingleMove(board, letter);
            EXPECT_EQ(a.row, b.row);
            EXPECT_EQ(a.column, b.column);
            EXPECT_EQ(a.eval, b.eval);
            EXPECT_TRUE(a.gameBoard.IsEqual(b.gameBoard));
            EXPECT_EQ(a.gameBoard.score, b.gameBoard.score);
            EXPECT_EQ(plain.nevals, remembering.nevals);
        }
        Move a = plain.SearchBestMove(board, {'t', 'I', 'o'});
        Move b = remembering.SearchBestMove(board, {'t', 'I', 'o'});
        EXPECT_EQ(a.eval, b.eval);
        EXPECT_EQ(a.pieceCharaters, b.pieceCharaters);
        EXPECT_EQ(plain.nevals, remembering.nevals);
    }
    // The same cells with another score are another board: its result carries its own score.
    GameBoard rescored = board;
    rescored.score = 5;
    SingleMove other = remembering.EvaluateSingleMove(rescored, 'o');
    EXPECT_EQ(other.gameBoard.score, plain.EvaluateSingleMove(rescored, 'o').gameBoard.score);
    EXPECT_NE(other.gameBoard.score, remembering.EvaluateSingleMove(board, 'o').gameBoard.score);
}

TEST(Search, MoveConstructionAndCopies) {
    GameBoard board = Playing(10);
    // The numbers pick letters by index: 2, 0, 1 turns a, b, c into c, a, b. Positions start at
    // -1, outside the board, so an unplaced piece cannot pass for one at 0, 0.
    Move move({'a', 'b', 'c'}, 2, 0, 1, board);
    EXPECT_EQ(move.pieceCharaters, (std::array<char, 3>{'c', 'a', 'b'}));
    EXPECT_EQ(move.eval, 0.0);
    for (const GameTessaroCore::Position& p : move.piecePositions) {
        EXPECT_EQ(p.row, -1);
        EXPECT_EQ(p.column, -1);
    }
    Move copy = move.Clone();
    copy.gameBoard.SetPosition(0, 0);
    copy.pieceCharaters[0] = 'z';
    EXPECT_FALSE(move.gameBoard.CheckPosition(0, 0));
    EXPECT_EQ(move.pieceCharaters[0], 'c');
    EXPECT_FALSE(Move().HasBoard());
    EXPECT_TRUE(move.HasBoard());
}

}  // namespace
