// A plain implementation is only a yardstick if it is right on its own: these cases pin both,
// per cell and bitset, to hand-worked values before the differential tests compare the engine
// with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <utility>
#include <vector>

#include "engine/IRandom.h"
#include "tests/engine/differential/References.h"

namespace {

// Returns scripted values and records every range asked for.
class ScriptedRandom : public GameTessaroCore::IRandom {
public:
    explicit ScriptedRandom(std::deque<int> values) : values_(std::move(values)) {}
    int Next(int minValue, int maxValue) override {
        ranges.emplace_back(minValue, maxValue);
        // Once the script runs out, each draw is the lower end of its range, so an empty script
        // gives a fully predictable run. Scripted values are returned without a check against the
        // range.
        int value = values_.empty() ? minValue : values_.front();
        if (!values_.empty()) values_.pop_front();
        return value;
    }
    std::vector<std::pair<int, int>> ranges;

private:
    std::deque<int> values_;
};

// Divides in float and is widened to double only afterwards. The exact comparisons need this:
// 88/90 worked out in double has other low bits than the float quotient.
float Ratio(int numerator, int denominator) {
    return static_cast<float>(numerator) / static_cast<float>(denominator);
}

template <class R>
class ReferenceBoard : public ::testing::Test {};
TYPED_TEST_SUITE(ReferenceBoard, differential::References, differential::ReferenceNames);

template <class R>
class ReferenceSearch : public ::testing::Test {};
TYPED_TEST_SUITE(ReferenceSearch, differential::References, differential::ReferenceNames);

template <class R>
class ReferenceGenerator : public ::testing::Test {};
TYPED_TEST_SUITE(ReferenceGenerator, differential::References, differential::ReferenceNames);

TYPED_TEST(ReferenceBoard, EvaluationOfKnownBoards) {
    using Board = typename TypeParam::Board;
    struct Case {
        const char* name;
        Board board;
        double compact;
        double alignments;
        double evaluate;
    };
    Board full = Board::FromRows(
        "##########/##########/##########/##########/##########/"
        "##########/##########/##########/##########/##########");
    Board corner = Board::FromRows(
        "#........./........../........../........../........../"
        "........../........../........../........../..........");
    Board last = Board::FromRows(
        "........../........../........../........../........../"
        "........../........../........../........../.........#");
    // In the table below an evaluation is the size squared less the filled cells, plus twice the
    // alignments and five times the compactness. The empty 8 by 8 board has its 36 outside cells
    // filled, so its first term is 64 - 36 = 28; one filled cell on a 10 by 10 board gives 99.
    double compact8 = Ratio(27, 56);
    double cornerCompact = Ratio(88, 90);
    double lastCompact = Ratio(86, 90);
    const Case cases[] = {
        {"empty 10", Board(10), 1.0, 0.0, 105.0},
        {"empty 8", Board(8), compact8, 0.0, 28.0 + 5.0 * compact8},
        {"full 10", full, Ratio(79, 90), 2000.0 / 1620.0,
         2.0 * (2000.0 / 1620.0) + 5.0 * static_cast<double>(Ratio(79, 90))},
        {"corner", corner, cornerCompact, 2.0 / 1620.0,
         99.0 + 2.0 * (2.0 / 1620.0) + 5.0 * cornerCompact},
        {"last cell", last, lastCompact, 2.0 / 1620.0,
         99.0 + 2.0 * (2.0 / 1620.0) + 5.0 * lastCompact},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.board.Compact(), c.compact);
        EXPECT_EQ(c.board.Alignments(), c.alignments);
        EXPECT_EQ(c.board.Evaluate(), c.evaluate);
    }
    // A decimal check on the expressions themselves: 99 + 4/1620 + 5 * 88/90 is 99 + 0.0024691 +
    // 4.8888889.
    EXPECT_NEAR(corner.Evaluate(), 103.8913580, 1e-6);
}

TYPED_TEST(ReferenceBoard, FreshEightByEightHasOnlyTheOutsideFilled) {
    using Board = typename TypeParam::Board;
    Board board(8);
    // Of the grid's 100 cells 64 are in play and the other 36 start filled. Constructing the board
    // directly also leaves 36 as its score, whereas one read with FromRows starts at 0.
    EXPECT_EQ(board.Score(), 36);
    EXPECT_EQ(board.FilledCount(), 36);
    EXPECT_EQ(board.ToRows(),
              "......../......../......../......../......../......../......../........");
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(board.Filled(r, c), r >= 8 || c >= 8) << r << c;
    }
}

TYPED_TEST(ReferenceBoard, CrossingLinesClearOnceAndScoreByLines) {
    using Board = typename TypeParam::Board;
    Board board = Board::FromRows(
        ".....#..../.....#..../.....#..../##########/.....#..../"
        ".....#..../.....#..../.....#..../.....#..../.....#....");
    // Both lines must be found before anything is emptied: clearing row 3 first would take cell
    // (3,5) from column 5 and leave it one short. Two lines of ten score 30, not 20, so the bonus
    // grows faster than the line count.
    auto lines = board.ClearFullLines();
    EXPECT_EQ(lines.rows, std::vector<int>{3});
    EXPECT_EQ(lines.columns, std::vector<int>{5});
    EXPECT_EQ(board.Score(), 30);
    EXPECT_EQ(board.FilledCount(), 0);
}

TYPED_TEST(ReferenceBoard, PlacementAddsWeightAndBonusOrNothing) {
    using Board = typename TypeParam::Board;
    Board board =
        Board::FromRows("######../......../......../......../......../......../......../........");
    EXPECT_FALSE(board.Place(TypeParam::Get('o'), 0, 5, true));
    EXPECT_EQ(board.Points(), 0);
    EXPECT_EQ(board.Score(), 0);
    // The two cells complete row 0. Points counts the piece alone, 2, while the score also takes
    // the bonus of 8 for one line of eight.
    EXPECT_TRUE(board.Place(TypeParam::Get('-'), 0, 6, true));
    EXPECT_EQ(board.Points(), 2);
    EXPECT_EQ(board.Score(), 2 + 8);
    EXPECT_EQ(board.ToRows(),
              "......../......../......../......../......../......../......../........");
    // The outside cells stay filled even though they lie on the cleared row.
    EXPECT_TRUE(board.Filled(0, 8));
}

TYPED_TEST(ReferenceSearch, SinglePiecesOnEmptyBoards) {
    using Board = typename TypeParam::Board;
    using Search = typename TypeParam::Search;
    struct Case {
        int size;
        char letter;
        int row;
        int column;
        double eval;
    };
    const Case cases[] = {
        {10, '.', 0, 0, 103.89136},
        {10, 'o', 0, 0, 100.79753},
        {8, '.', 7, 7, 29.41582},
        {8, 'o', 6, 6, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        Search search;
        auto result = search.EvaluateSingleMove(Board(c.size), c.letter);
        EXPECT_EQ(result.row, c.row);
        EXPECT_EQ(result.column, c.column);
        // An eval of 0.0 in the table marks a value that is not pinned; position and count are
        // still checked.
        if (c.eval != 0.0) {
            EXPECT_NEAR(result.eval, c.eval, 1e-5);
        }
        // On an empty board every anchor that keeps the piece inside is legal and rated once: '.'
        // gives 10 * 10 = 100 or 8 * 8 = 64.
        int anchors = (c.size - TypeParam::Get(c.letter).Height() + 1) *
                      (c.size - TypeParam::Get(c.letter).Width() + 1);
        EXPECT_EQ(search.nevals, static_cast<unsigned>(anchors));
    }
}

TYPED_TEST(ReferenceSearch, PieceThatFitsNowhereLeavesTheBoard) {
    using Board = typename TypeParam::Board;
    using Search = typename TypeParam::Search;
    Board board =
        Board::FromRows("#.#.#.#./.#.#.#.#/#.#.#.#./.#.#.#.#/#.#.#.#./.#.#.#.#/#.#.#.#./.#.#.#.#");
    Search search;
    // No two empty cells lie side by side here, so '-' has no place. Row 0, column 0 then looks
    // like a real anchor; the eval of 0 and the zero count show that nothing was rated.
    auto result = search.EvaluateSingleMove(board, '-');
    EXPECT_EQ(result.row, 0);
    EXPECT_EQ(result.column, 0);
    EXPECT_EQ(result.eval, 0.0);
    EXPECT_TRUE(result.board.SameCells(board));
    EXPECT_EQ(search.nevals, 0u);
}

TYPED_TEST(ReferenceSearch, RepeatedLettersSearchOnlyDistinctOrders) {
    using Board = typename TypeParam::Board;
    using Search = typename TypeParam::Search;
    struct Case {
        std::array<char, 3> letters;
        unsigned orders;
    };
    const Case cases[] = {{{'.', '.', '.'}, 1}, {{'.', '.', 'o'}, 3}, {{'.', 'o', '-'}, 6}};
    Search dots;
    dots.SearchBestMove(Board(10), {'.', '.', '.'});
    // Each dot is settled at its best cell before the next is tried, so the counts add up instead
    // of multiplying: 100 free cells, then 99, then 98.
    EXPECT_EQ(dots.nevals, 100u + 99u + 98u);
    for (const Case& c : cases) {
        Search all;
        all.SearchBestMove(Board(10), c.letters);
        unsigned expected = 0;
        std::array<std::array<int, 3>, 6> orders = {
            {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
        std::vector<std::array<char, 3>> seen;
        for (const auto& order : orders) {
            std::array<char, 3> letters = {c.letters[order[0]], c.letters[order[1]],
                                           c.letters[order[2]]};
            // Orders are told apart by letters, not indexes: '.', '.', 'o' shrinks six index
            // orders to three. Each is run by a fresh Search, as nevals keeps adding up within one
            // object.
            if (std::find(seen.begin(), seen.end(), letters) != seen.end()) continue;
            seen.push_back(letters);
            Search single;
            single.Search_move(Board(10), letters);
            expected += single.nevals;
        }
        EXPECT_EQ(seen.size(), c.orders);
        EXPECT_EQ(all.nevals, expected);
    }
}

TYPED_TEST(ReferenceGenerator, RandomTripleRetriesThenGivesUp) {
    using Generator = typename TypeParam::Generator;
    // Places 26 and 27 both hold 'o', so the second case starts with a clash: the second letter
    // takes over the third, 'i', and only the third is drawn again, giving 'O'. In the last case
    // three draws and ten redraws for each of the two later letters make 3 + 10 + 10 = 23, and the
    // repeats are kept.
    struct Case {
        const char* name;
        std::deque<int> draws;
        typename Generator::Triple letters;
        std::size_t drawCount;
    };
    // Bag indices: 0 '.', 2 'i', 5 '-', 26 'o', 40 'O'.
    const Case cases[] = {
        {"distinct at once", {0, 2, 5}, {'.', 'i', '-'}, 3},
        {"b takes c, then c is redrawn", {26, 27, 2, 40}, {'o', 'i', 'O'}, 4},
        {"all equal gives up after ten tries", std::deque<int>(23, 26), {'o', 'o', 'o'}, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRandom random(c.draws);
        EXPECT_EQ(Generator::GenerateRandomPattern(random), c.letters);
        EXPECT_EQ(random.ranges.size(), c.drawCount);
        for (auto range : random.ranges)
            EXPECT_EQ(range, std::make_pair(0, 41));
    }
}

TYPED_TEST(ReferenceGenerator, SmartDealPicksTheBandsRank) {
    using Board = typename TypeParam::Board;
    using Generator = typename TypeParam::Generator;
    // 60 filled cells with no full line: rows alternate six and six cells.
    Board board = Board::FromRows(
        "######..../######..../######..../######..../######..../"
        "....######/....######/....######/....######/....######");
    // With every draw at its range's minimum, equal ranks are redrawn ten times each: a
    // candidate costs 1 + 11 + 11 draws after the second-piece override and 1 + 1 + 11 without.
    struct Case {
        int score;
        std::pair<int, int> first;  // the pieces' ranges after the score overrides
        std::pair<int, int> second;
        std::pair<int, int> band;
        // Ten candidates and one closing draw for the rank: 10 * 23 + 1 = 231, or 10 * 13 + 1 =
        // 131 where the second piece's minimum, 14, differs from the first's 0 and needs no
        // redraw.
        std::size_t draws;
    };
    // The limits differ in kind: at 700 the band is already {0, 9}, but the second range narrows
    // only above 700. A negative score gets {0, 9} too, not the {0, 1} of 699.
    const Case cases[] = {{699, {0, 4}, {0, 18}, {0, 1}, 231},
                          {700, {0, 4}, {0, 18}, {0, 9}, 231},
                          {701, {0, 4}, {14, 18}, {0, 9}, 131},
                          {1500, {0, 18}, {14, 18}, {8, 9}, 131},
                          {-1, {0, 4}, {0, 18}, {0, 9}, 231}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        board.SetScore(c.score);
        ScriptedRandom random({});
        Generator generator;
        generator.SmartGeneratePatternWithConfig(board, Generator::Config::Normal(), random);
        // This has to be an ASSERT, because the checks below index into ranges and must not run on
        // a list that is too short.
        ASSERT_EQ(random.ranges.size(), c.draws);
        EXPECT_EQ(random.ranges[0], c.first);
        EXPECT_EQ(random.ranges[1], c.second);
        EXPECT_EQ(random.ranges.back(), c.band);
    }
}

}  // namespace
