// The bitboard engine against the two plain implementations (per cell and 128-bit bitset) on
// thousands of seeded random boards: any disagreement is a fault in one of them, shown with the
// board that exposes it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/GameBoard.h"
#include "engine/Move.h"
#include "engine/PatternGenerate.h"
#include "engine/PatternManager.h"
#include "engine/RowColumnResult.h"
#include "engine/SearchMove.h"
#include "engine/SimplifyIndex.h"
#include "engine/SingleMove.h"
#include "engine/SplitMixRandom.h"
#include "tests/engine/differential/References.h"

namespace {

using GameTessaroCore::GameBoard;
using Triple = std::array<char, 3>;

// Sanitizer builds run several times slower; they check fewer boards, never none.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kScale = 4;
#else
// The same factor divides the EXPECT_GT floors at the end of the tests, so a shorter run is held
// to the same share of interesting cases.
constexpr int kScale = 1;
#endif

// SearchBestMove draws an index with Below(19), which relies on exactly nineteen characters here;
// changing the list means changing that call too.
constexpr std::string_view kPlayable = ".i-I_rtjlhvoHVRTJLO";
constexpr std::string_view kAllLetters = ".i-I_rtjlhvoHVRTJLOX";

// The test's own generator, so that the boards do not depend on the engine's random source.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    // The SplitMix64 step: the state moves on by a fixed odd constant and a mixed copy is
    // returned, relying on unsigned 64-bit wraparound. Any change here changes every board drawn
    // below, and with them the counts that the coverage floors depend on.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Yields 0 to n - 1. n must be at least 1, since a remainder by 0 is undefined; the anchor
    // draws, which subtract a piece's size from the board's, meet this by adding 1.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // The top 53 bits scaled by 2^-53 give an exact double from 0 up to but not including 1. With
    // p at 0 the result is therefore never true, so a density of 0 yields an empty grid.
    bool Chance(double p) { return static_cast<double>(Next() >> 11) * 0x1.0p-53 < p; }

private:
    std::uint64_t state_;
};

template <class R>
struct BoardPair {
    std::string rows;
    GameBoard engine;
    typename R::Board plain;
};

// Cells filled with a density from empty to nearly full; about a third of the boards also get
// one to three full rows or columns, left pending for the next clear.
template <class R>
BoardPair<R> RandomBoard(Dice& dice, int size) {
    double density = dice.Below(96) / 100.0;
    std::vector<std::string> grid(size, std::string(size, '.'));
    for (auto& row : grid) {
        for (char& cell : row)
            cell = dice.Chance(density) ? '#' : '.';
    }
    if (dice.Below(3) == 0) {
        // The indexes are drawn independently, so the same line may come up twice and leave fewer
        // distinct ones; a row and a column may also cross and share a cell.
        for (int lines = 1 + dice.Below(3); lines > 0; --lines) {
            int index = dice.Below(size);
            bool isRow = dice.Below(2) == 0;
            for (int i = 0; i < size; ++i)
                (isRow ? grid[index][i] : grid[i][index]) = '#';
        }
    }
    std::string rows;
    for (int r = 0; r < size; ++r)
        rows += (r > 0 ? "/" : "") + grid[r];
    // A quarter of the boards get 0, 700, 1400 or 2100 and the rest 0 to 2999, so scores exactly
    // on a multiple of 700 are not left to luck.
    int score = dice.Below(4) == 0 ? 700 * dice.Below(4) : dice.Below(3000);

    GameBoard engine(size);
    engine.Init();
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            if (grid[r][c] == '#') engine.SetPosition(r, c);
        }
    }
    // Set on both sides after the cells are in, so whatever building a board leaves in the score
    // does not enter the comparison.
    engine.score = score;
    auto plain = R::Board::FromRows(rows);
    plain.SetScore(score);
    return {rows, engine, plain};
}

template <class R>
std::vector<BoardPair<R>> RandomBoards(std::uint64_t seed, int count) {
    // One Dice runs through the whole batch, so a board depends on the seed and on the boards
    // before it. Raising the count appends boards and leaves the earlier ones as they were.
    Dice dice(seed);
    std::vector<BoardPair<R>> boards;
    for (int i = 0; i < count; ++i)
        boards.push_back(RandomBoard<R>(dice, i % 2 == 0 ? 10 : 8));
    return boards;
}

// Cells and score agree, and nothing is set beyond the grid's 100 cells.
template <class Board>
::testing::AssertionResult Same(const GameBoard& engine, const Board& plain) {
    // No row and column reach these bits, so the walk below cannot notice them and they need a
    // check of their own.
    if ((engine.f2 & 0xFFFFFFFull) != 0) {
        return ::testing::AssertionFailure() << "bits beyond cell 99 are set";
    }
    // The walk covers 10 by 10 even for an 8 by 8 board, so the cells outside the playing area are
    // compared as well.
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            if (engine.CheckPosition(r, c) != plain.Filled(r, c)) {
                return ::testing::AssertionFailure()
                       << "cell (" << r << "," << c << ") differs; engine\n"
                       << engine.ToAscii() << "\nplain " << plain.ToRows();
            }
        }
    }
    if (engine.score != plain.Score()) {
        return ::testing::AssertionFailure() << "score " << engine.score << " vs " << plain.Score();
    }
    return ::testing::AssertionSuccess();
}

// Turns ten bits of a line mask, starting at offset, into ascending indexes, the form in which the
// references report lines. With offset 0, bits 2 and 5 give {2, 5}.
std::vector<int> Lines(std::uint32_t bits, int offset) {
    std::vector<int> lines;
    for (int i = 0; i < 10; ++i) {
        if (bits & (1u << (offset + i))) lines.push_back(i);
    }
    return lines;
}

// The fixtures hold nothing; they let each TYPED_TEST run once per reference, with PerCell or
// Bitset in the suite name.
template <class R>
class DifferentialBoard : public ::testing::Test {};
TYPED_TEST_SUITE(DifferentialBoard, differential::References, differential::ReferenceNames);

template <class R>
class DifferentialEvaluation : public ::testing::Test {};
TYPED_TEST_SUITE(DifferentialEvaluation, differential::References, differential::ReferenceNames);

template <class R>
class DifferentialSearch : public ::testing::Test {};
TYPED_TEST_SUITE(DifferentialSearch, differential::References, differential::ReferenceNames);

template <class R>
class DifferentialDeal : public ::testing::Test {};
TYPED_TEST_SUITE(DifferentialDeal, differential::References, differential::ReferenceNames);

TYPED_TEST(DifferentialBoard, BuiltBoardsAgree) {
    for (const BoardPair<TypeParam>& pair : RandomBoards<TypeParam>(11, 2000 / kScale)) {
        SCOPED_TRACE(pair.rows);
        ASSERT_TRUE(Same(pair.engine, pair.plain));
        std::optional<GameBoard> parsed = GameBoard::FromRows(pair.rows);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_TRUE(parsed->IsEqual(pair.engine));
    }
}

TYPED_TEST(DifferentialBoard, PlacementClearingAndBonus) {
    int placed = 0;
    int refused = 0;
    int multiLine = 0;
    Dice dice(12);
    for (const BoardPair<TypeParam>& pair : RandomBoards<TypeParam>(13, 3000 / kScale)) {
        SCOPED_TRACE(pair.rows);
        int n = pair.engine.size;
        for (char letter : kPlayable) {
            const auto& piece = TypeParam::Get(letter);
            for (int attempt = 0; attempt < 3; ++attempt) {
                // The anchor is drawn so that the piece's box stays on the board: height 3 on size
                // 8 gives Below(6), rows 0 to 5. Refusals therefore come from filled cells, not
                // from the edge.
                int row = dice.Below(n - piece.Height() + 1);
                int column = dice.Below(n - piece.Width() + 1);
                SCOPED_TRACE(std::string(1, letter) + " at " + std::to_string(row) + "," +
                             std::to_string(column));
                // Fresh copies for each attempt, so that drops do not pile up and lines left
                // pending on the board are there each time.
                GameBoard engine = pair.engine;
                auto plain = pair.plain;
                bool ok = engine.PlaySingleMove(letter, row, column, true);
                // A refused drop is not skipped: points, cells and score are compared after it
                // too, so a refusal that changed only one side is caught.
                ASSERT_EQ(ok, plain.Place(piece, row, column, true));
                ASSERT_EQ(engine.points, plain.Points());
                ASSERT_TRUE(Same(engine, plain));
                (ok ? placed : refused) += 1;

                // The same drop in two steps, as the game plays it, reports the lines.
                GameBoard stepwise = pair.engine;
                // Passing false leaves full lines standing for Simplify to clear and report. Lines
                // pending before the drop go with them, even when the drop was refused.
                auto plainStepwise = pair.plain;
                ASSERT_EQ(
                    stepwise.PlaySingleMove(GameTessaroCore::PatternManager::GetPattern(letter),
                                            row, column, false),
                    plainStepwise.Place(piece, row, column, false));
                GameTessaroCore::SimplifyIndex cleared = stepwise.Simplify();
                auto expected = plainStepwise.ClearFullLines();
                ASSERT_EQ(cleared.GetRows(), expected.rows);
                ASSERT_EQ(cleared.GetColumns(), expected.columns);
                ASSERT_TRUE(Same(stepwise, plainStepwise));
                // Clears of two or more lines are where crossing lines share a cell and the bonus
                // exceeds that of single lines. Pending lines count here too, whether or not the
                // drop was accepted.
                if (expected.rows.size() + expected.columns.size() >= 2) ++multiLine;
            }
        }
    }
    // The boards must exercise every path, or agreement proves little.
    EXPECT_GT(placed, 1000 / kScale);
    EXPECT_GT(refused, 1000 / kScale);
    EXPECT_GT(multiLine, 50 / kScale);
}

TYPED_TEST(DifferentialBoard, PendingLinesAreFoundAndClearedTogether) {
    int withLines = 0;
    for (const BoardPair<TypeParam>& pair : RandomBoards<TypeParam>(14, 2000 / kScale)) {
        SCOPED_TRACE(pair.rows);
        // The reference clears a copy, because the untouched pair feeds three engine routes in
        // turn: CheckEat, which only reports, Simplify, which clears and reports, and
        // ClearFullLines, which returns the lines as bits.
        auto plain = pair.plain;
        auto expected = plain.ClearFullLines();

        GameTessaroCore::RowColumnResult found = pair.engine.CheckEat();
        EXPECT_EQ(found.listRow, expected.rows);
        EXPECT_EQ(found.listCol, expected.columns);

        GameBoard engine = pair.engine;
        GameTessaroCore::SimplifyIndex cleared = engine.Simplify();
        EXPECT_EQ(cleared.GetRows(), expected.rows);
        EXPECT_EQ(cleared.GetColumns(), expected.columns);
        ASSERT_TRUE(Same(engine, plain));

        GameBoard quiet = pair.engine;
        std::uint32_t bits = quiet.ClearFullLines();
        EXPECT_EQ(Lines(bits, 0), expected.rows);
        EXPECT_EQ(Lines(bits, GameBoard::ColumnLineBit), expected.columns);
        ASSERT_TRUE(Same(quiet, plain));
        if (!expected.rows.empty() || !expected.columns.empty()) ++withLines;
    }
    EXPECT_GT(withLines, 400 / kScale);
}

TYPED_TEST(DifferentialBoard, CanPutEveryLetter) {
    int fits = 0;
    int misses = 0;
    for (const BoardPair<TypeParam>& pair : RandomBoards<TypeParam>(15, 2000 / kScale)) {
        SCOPED_TRACE(pair.rows);
        for (char letter : kAllLetters) {
            bool expected = pair.plain.CanPut(TypeParam::Get(letter));
            EXPECT_EQ(pair.engine.CanPut(GameTessaroCore::PatternManager::GetPattern(letter)),
                      expected)
                << letter;
            (expected ? fits : misses) += 1;
        }
        // The span overload asks whether at least one pattern fits, hence the || on the
        // reference's side. Requiring both to fit would differ on boards with room for only one.
        std::array<GameTessaroCore::Pattern, 2> pair2 = {
            GameTessaroCore::PatternManager::GetPattern('O'),
            GameTessaroCore::PatternManager::GetPattern('X')};
        EXPECT_EQ(pair.engine.CanPut(std::span<const GameTessaroCore::Pattern>(pair2)),
                  pair.plain.CanPut(TypeParam::Get('O')) || pair.plain.CanPut(TypeParam::Get('X')));
    }
    EXPECT_GT(fits, 5000 / kScale);
    EXPECT_GT(misses, 5000 / kScale);
}

TYPED_TEST(DifferentialEvaluation, BitExact) {
    // The comparison has no tolerance, because the searches choose between placements by their
    // evaluations and a difference in the last bit could turn a tie into a win. Rewriting either
    // side must keep its rounding, order of additions included.
    for (const BoardPair<TypeParam>& pair : RandomBoards<TypeParam>(16, 10000 / kScale)) {
        SCOPED_TRACE(pair.rows);
        EXPECT_EQ(pair.engine.BitCount(), pair.plain.FilledCount());
        EXPECT_EQ(pair.engine.Compact(), pair.plain.Compact());
        EXPECT_EQ(pair.engine.Alignments(), pair.plain.Alignments());
        EXPECT_EQ(pair.engine.Evaluate(), pair.plain.Evaluate());
    }
}

TYPED_TEST(DifferentialSearch, EvaluateSingleMove) {
    int chosen = 0;
    int none = 0;
    for (const BoardPair<TypeParam>& pair : RandomBoards<TypeParam>(17, 2000 / kScale)) {
        SCOPED_TRACE(pair.rows);
        GameTessaroCore::SearchMove search;
        typename TypeParam::Search plainSearch;
        for (char letter : kPlayable) {
            SCOPED_TRACE(letter);
            GameTessaroCore::SingleMove move = search.EvaluateSingleMove(pair.engine, letter);
            auto expected = plainSearch.EvaluateSingleMove(pair.plain, letter);
            EXPECT_EQ(move.patternCharacter, letter);
            EXPECT_EQ(move.row, expected.row);
            EXPECT_EQ(move.column, expected.column);
            EXPECT_EQ(move.eval, expected.eval);
            ASSERT_TRUE(Same(move.gameBoard, expected.board));
            (expected.eval > 0 ? chosen : none) += 1;
        }
        // Each search object lasts for all nineteen letters, so nevals is their total. An engine
        // that skipped or repeated placements fails here even when it picks the same moves.
        EXPECT_EQ(search.nevals, plainSearch.nevals);
    }
    EXPECT_GT(chosen, 1000 / kScale);
    EXPECT_GT(none, 100 / kScale);
}

TYPED_TEST(DifferentialSearch, SearchBestMove) {
    Dice dice(18);
    int reordered = 0;
    for (const BoardPair<TypeParam>& pair : RandomBoards<TypeParam>(19, 2000 / kScale)) {
        SCOPED_TRACE(pair.rows);
        // Mostly distinct letters, sometimes repeats, which search fewer orders.
        Triple letters{};
        for (char& letter : letters)
            letter = kPlayable[dice.Below(19)];
        if (dice.Below(4) == 0) letters[2] = letters[0];
        SCOPED_TRACE(std::string(letters.begin(), letters.end()));

        GameTessaroCore::SearchMove search;
        typename TypeParam::Search plainSearch;
        GameTessaroCore::Move move = search.SearchBestMove(pair.engine, letters);
        auto expected = plainSearch.SearchBestMove(pair.plain, letters);
        // The letters come back in order of play, not of the deal, and position i belongs to
        // letter i of that order.
        EXPECT_EQ(move.pieceCharaters, expected.letters);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(move.piecePositions[i].row, expected.positions[i][0]) << i;
            EXPECT_EQ(move.piecePositions[i].column, expected.positions[i][1]) << i;
        }
        EXPECT_EQ(move.eval, expected.eval);
        ASSERT_TRUE(Same(move.gameBoard, expected.board));
        EXPECT_EQ(search.nevals, plainSearch.nevals);
        // Without enough boards whose best order differs from the dealt one, a search that never
        // permuted the letters could pass.
        if (expected.letters != letters) ++reordered;
    }
    EXPECT_GT(reordered, 100 / kScale);
}

using Config = PlainReference::PlainGenerator::Config;

GameTessaroCore::MinMaxValue Range(PlainReference::PlainGenerator::Range range) {
    return {range.min, range.max};
}

Triple EngineSmartDeal(const GameBoard& board, bool easier, GameTessaroCore::IRandom& random) {
    Config config = easier ? Config::Easier() : Config::Normal();
    // The piece ranges come from the reference's config, but the bands are the engine's own and
    // the reference is not handed them, so a wrong band limit can show as a different triple.
    std::array<GameTessaroCore::ScoreRange, 3> bands =
        GameTessaroCore::PatternGenerate::ScoreBands(easier);
    return GameTessaroCore::PatternGenerate::SmartGeneratePatternWithConfig(
        board, Range(config.first), Range(config.second), Range(config.third),
        Range(config.defaultMove), config.numberTopMove, bands, random);
}

// Dense boards at scores on and around every band limit, negative ones included.
template <class R>
std::vector<BoardPair<R>> DealBoards(std::uint64_t seed, int count) {
    // Nine scores meet two alternating sizes; as 9 is odd, eighteen boards in a row cover every
    // score at both sizes.
    static constexpr int kScores[] = {-5, 0, 699, 700, 701, 1499, 1500, 1501, 2600};
    Dice dice(seed);
    std::vector<BoardPair<R>> boards;
    while (static_cast<int>(boards.size()) < count) {
        BoardPair<R> pair = RandomBoard<R>(dice, boards.size() % 2 == 0 ? 10 : 8);
        // A rejected board advances neither size nor score, as both follow boards.size(). The
        // count includes the 36 cells outside an 8 by 8 board, so there 24 filled playing cells
        // are enough.
        if (pair.plain.FilledCount() < 60) continue;
        int score = kScores[boards.size() % std::size(kScores)];
        pair.engine.score = score;
        pair.plain.SetScore(score);
        boards.push_back(pair);
    }
    return boards;
}

TYPED_TEST(DifferentialDeal, SmartDealDrawsTheSameTriple) {
    int seed = 0;
    for (const BoardPair<TypeParam>& pair : DealBoards<TypeParam>(20, 360 / kScale)) {
        for (bool easier : {false, true}) {
            // Each board and difficulty has its own seed, shared by the two sources below, which
            // offer the same numbers as long as both sides ask for the same ranges in the same
            // order.
            ++seed;
            SCOPED_TRACE(pair.rows + " score " + std::to_string(pair.plain.Score()) +
                         (easier ? " easier" : " normal"));
            GameTessaroCore::SplitMixRandom random(seed);
            GameTessaroCore::SplitMixRandom plainRandom(seed);
            typename TypeParam::Generator generator;
            EXPECT_EQ(EngineSmartDeal(pair.engine, easier, random),
                      generator.SmartGeneratePatternWithConfig(
                          pair.plain, easier ? Config::Easier() : Config::Normal(), plainRandom));
            // Both consumed exactly the same draws.
            EXPECT_EQ(random.NextUInt64(), plainRandom.NextUInt64());
        }
    }
}

TYPED_TEST(DifferentialDeal, SeededGeneratorDealsLikeItsFirstSource) {
    int smart = 0;
    Dice dice(21);
    for (int i = 0; i < 240 / kScale; ++i) {
        BoardPair<TypeParam> pair = RandomBoard<TypeParam>(dice, i % 2 == 0 ? 10 : 8);
        bool easier = i % 3 == 0;
        std::uint64_t seed = dice.Next();
        SCOPED_TRACE(pair.rows);
        GameTessaroCore::PatternGenerate generator(seed);
        // The engine's generator takes only a seed, so the source expected for its first deal is
        // rebuilt here. A new generator is made for each board, so later deals are not covered.
        GameTessaroCore::SplitMixRandom first(GameTessaroCore::SplitMixRandom::Mix(seed, 0));
        typename TypeParam::Generator plain;
        EXPECT_EQ(generator.GeneratePattern(pair.engine, true, easier),
                  plain.GeneratePattern(pair.plain, easier, first));
        if (pair.plain.FilledCount() >= 60) ++smart;
    }
    EXPECT_GT(smart, 40 / kScale);
}

TYPED_TEST(DifferentialDeal, RandomTripleFromTheBag) {
    for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
        GameTessaroCore::SplitMixRandom random(seed);
        GameTessaroCore::SplitMixRandom plainRandom(seed);
        ASSERT_EQ(GameTessaroCore::PatternGenerate::GenerateRandomPattern(random),
                  TypeParam::Generator::GenerateRandomPattern(plainRandom))
            << seed;
        // The same triple can be reached with a different number of redraws, so the next raw value
        // checks that both sources stand at the same point.
        ASSERT_EQ(random.NextUInt64(), plainRandom.NextUInt64()) << seed;
    }
}

}  // namespace
