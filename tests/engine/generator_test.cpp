/*
 * Checks how PatternGenerate deals triples of pieces, and the SplitMixRandom source behind its
 * seeded deals. Two methods are covered: drawing letters from a weighted bag, and a smart method
 * that ranks letters on the board, builds candidate triples from drawn ranks and picks one of them
 * by a final draw. ScriptedRandom feeds chosen numbers and records the requested ranges, so the
 * tests can tell which rules applied from the draws alone. Since draws are consumed in order, an
 * added or dropped draw shifts everything after it. The later tests fix the numbering of seeded
 * calls, literal deals and the spread of the random numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameBoard.h"
#include "engine/GameGlobal.h"
#include "engine/IRandom.h"
#include "engine/Move.h"
#include "engine/PatternGenerate.h"
#include "engine/SearchMove.h"
#include "engine/SplitMixRandom.h"
#include "tests/engine/BoardRows.h"

namespace {

using GameTessaroCore::GameBoard;
using GameTessaroCore::IRandom;
using GameTessaroCore::MinMaxValue;
using GameTessaroCore::PatternGenerate;
using GameTessaroCore::ScoreRange;
using GameTessaroCore::SplitMixRandom;
using Triple = std::array<char, 3>;
using Range = std::pair<int, int>;

// Returns scripted values (the range's minimum once they run out) and records every range.
class ScriptedRandom : public IRandom {
public:
    explicit ScriptedRandom(std::deque<int> values = {}) : values(std::move(values)) {}
    // The scripted value is returned even when it lies outside the requested range, which lets
    // tests feed bad indices to the generator. The range is recorded first, so draws made after
    // the script has run out are seen as well.
    int Next(int minValue, int maxValue) override {
        ranges.emplace_back(minValue, maxValue);
        if (values.empty()) return minValue;
        int value = values.front();
        values.pop_front();
        return value;
    }
    std::vector<Range> ranges;

private:
    std::deque<int> values;
};

std::string Text(const Triple& t) {
    return std::string(t.begin(), t.end());
}

using GameTessaroCore::testing::Playing;
using GameTessaroCore::testing::Rows;

// Filled row by row from the top, without completing a line: the last column stays empty.
GameBoard Filled(int size, int cellsInside) {
    GameBoard board = Playing(size);
    for (int r = 0; r < size && cellsInside > 0; ++r) {
        for (int c = 0; c < size - 1 && cellsInside > 0; ++c, --cellsInside)
            board.SetPosition(r, c);
    }
    board.score = 0;
    return board;
}

// Has 72 filled cells and a gap in each row, so it lies above the 60 cells at which
// GeneratePattern switches to the smart method.
const char* const Dense =
    "####.##.##/##..####.#/#.##.#.###/###.##..##/.####.####/"
    "##.###.#.#/#.####.##./.###.###.#/##.#.####./#.###.##.#";

// The table leaves out 'X', so a letter can be in the pattern catalogue and still not be playable.
bool Playable(char c) {
    return PatternGenerate::PATTERN_TESSARO.find(c) != std::string_view::npos;
}

TEST(GeneratorRandom, DrawsFromTheBag) {
    struct Case {
        const char* name;
        std::deque<int> draws;
        const char* triple;
        std::size_t drawCount;
    };
    // Repeats are judged by letter, not by index: 26 and 27 are both 'o', so the second case
    // redraws. A letter gets one draw and up to ten redraws, after which the repeat is kept; with
    // nothing but 'o' that makes 1 + 11 + 11 = 23 draws. In the last case the second letter gives
    // up after 12 draws in total, the 13th repeats again and the 14th gives '.'.
    const Case cases[] = {
        {"distinct at once", {0, 2, 5}, ".i-", 3},
        {"second repeats the first", {26, 27, 14, 40}, "orO", 4},
        {"third repeats the first", {0, 2, 1, 5}, ".i-", 4},
        {"third repeats the second", {2, 5, 6, 7, 40}, "i-O", 5},
        {"ten repeats give up", std::deque<int>(23, 26), "ooo", 23},
        {"second gives up, third differs",
         [] {
             std::deque<int> d(13, 27);
             d.push_back(0);
             return d;
         }(),
         "oo.", 14},
    };
    for (const Case& c : cases) {
        ScriptedRandom random(c.draws);
        Triple triple = PatternGenerate::GenerateRandomPattern(random);
        EXPECT_EQ(Text(triple), c.triple) << c.name;
        EXPECT_EQ(random.ranges.size(), c.drawCount) << c.name;
        for (const Range& r : random.ranges)
            EXPECT_EQ(r, Range(0, 41)) << c.name;
    }
}

TEST(GeneratorRandom, SeededDealsUsePlayableLettersOnly) {
    std::map<char, int> seen;
    for (std::uint64_t seed = 0; seed < 3000; ++seed) {
        SplitMixRandom random(seed);
        Triple triple = PatternGenerate::GenerateRandomPattern(random);
        for (char c : triple) {
            ASSERT_TRUE(Playable(c)) << c;
            ++seen[c];
        }
        // A repeat is possible in principle once the redraws run out, but needs eleven repeated
        // draws in a row; the seeds are fixed, so the outcome does not vary between runs.
        EXPECT_TRUE(triple[0] != triple[1] && triple[0] != triple[2] && triple[1] != triple[2])
            << Text(triple);
    }
    // With 9000 letters drawn, even those with a single place in the bag have to turn up.
    EXPECT_EQ(seen.size(), 19u);
    // The bag holds six 'o' and one 'R', so the weights have to show in the counts.
    EXPECT_GT(seen['o'], seen['R']);
}

// The ranges asked for show which overrides and which score band applied.
TEST(GeneratorSmart, ScoreBandsAndOverrides) {
    struct Case {
        bool easier;
        int score;
        Range first, second, rank;
    };
    // With normal bands, a score up to 700 widens the second range from (14, 18) to (0, 18), and
    // from 1500 the first range widens from (0, 4) to (0, 18). The easier setting moves these
    // limits to 1500 and 999999999. The upper end is exclusive, so a rank range of (0, 1) takes
    // the best candidate and (8, 9) the ninth. A score of -5 lies in no band and falls back to the
    // (0, 9) passed in.
    const Case cases[] = {
        {false, 699, {0, 4}, {0, 18}, {0, 1}},    {false, 700, {0, 4}, {0, 18}, {0, 9}},
        {false, 701, {0, 4}, {14, 18}, {0, 9}},   {false, 1499, {0, 4}, {14, 18}, {0, 9}},
        {false, 1500, {0, 18}, {14, 18}, {8, 9}}, {false, 90000, {0, 18}, {14, 18}, {8, 9}},
        {false, -5, {0, 4}, {0, 18}, {0, 9}},     {true, 1499, {0, 4}, {0, 18}, {0, 1}},
        {true, 1500, {0, 4}, {0, 18}, {0, 9}},    {true, 1501, {0, 4}, {14, 18}, {0, 9}},
        {true, 90000, {0, 4}, {14, 18}, {0, 9}},  {true, 999999999, {0, 18}, {14, 18}, {8, 9}},
    };
    for (const Case& c : cases) {
        GameBoard board = Rows(Dense);
        board.score = c.score;
        ScriptedRandom random;
        std::array<ScoreRange, 3> bands = PatternGenerate::ScoreBands(c.easier);
        Triple triple = PatternGenerate::SmartGeneratePatternWithConfig(
            board, MinMaxValue(0, 4), MinMaxValue(14, 18), MinMaxValue(0, 18), MinMaxValue(0, 9),
            10, bands, random);
        // One candidate takes at least three draws and the choice among candidates one more. The
        // first two entries are thus the opening draws of the first candidate, and the last entry
        // is the rank draw.
        ASSERT_GE(random.ranges.size(), 4u);
        EXPECT_EQ(random.ranges.front(), c.first) << c.easier << " " << c.score;
        EXPECT_EQ(random.ranges[1], c.second) << c.easier << " " << c.score;
        EXPECT_EQ(random.ranges.back(), c.rank) << c.easier << " " << c.score;
        for (char letter : triple)
            EXPECT_TRUE(Playable(letter));
    }
}

// Remembering single-letter results within a deal is only a saving: the same seeds deal the
// same triples, and the evaluation count is the same, with or without it.
TEST(GeneratorSmart, RememberingSinglesChangesNoDeal) {
    // One score for each of the three normal bands.
    for (int score : {0, 800, 1600}) {
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            GameBoard board = Rows(Dense);
            board.score = score;
            auto deal = [&](bool remember) {
                GameTessaroCore::SplitMixRandom random(seed);
                // EvalCount is a running total shared by the whole program, so only the difference
                // around the deal can be compared.
                const auto before = GameTessaroCore::GameGlobal::EvalCount.load();
                const Triple triple = PatternGenerate::SmartGeneratePatternWithConfig(
                    board, MinMaxValue(0, 4), MinMaxValue(14, 18), MinMaxValue(0, 18),
                    MinMaxValue(0, 9), 10, PatternGenerate::ScoreBands(false), random, remember);
                return std::pair{triple, GameTessaroCore::GameGlobal::EvalCount.load() - before};
            };
            EXPECT_EQ(deal(true), deal(false)) << "score " << score << " seed " << seed;
        }
    }
}

TEST(GeneratorSmart, RedrawsRepeatedRanksAtMostTenTimes) {
    GameBoard board = Rows(Dense);
    board.score = 0;
    // Every draw gives the range's minimum: b repeats a and c repeats both, each ten times.
    ScriptedRandom random;
    // With one candidate and a score of 0 the expected draws are 1 for a, 11 for b, 11 for c and 1
    // for the rank, 24 in all. A score of 0 also widens the range of b, which is why b and c both
    // ask for (0, 18).
    PatternGenerate::SmartGeneratePatternWithConfig(board, MinMaxValue(0, 4), MinMaxValue(14, 18),
                                                    MinMaxValue(0, 18), MinMaxValue(0, 9), 1,
                                                    PatternGenerate::ScoreBands(false), random);
    std::vector<Range> expected;
    expected.emplace_back(0, 4);
    for (int i = 0; i < 11; ++i)
        expected.emplace_back(0, 18);
    for (int i = 0; i < 11; ++i)
        expected.emplace_back(0, 18);
    expected.emplace_back(0, 1);
    EXPECT_EQ(random.ranges, expected);
}

TEST(GeneratorSmart, CandidatesThatAllScoreZeroKeepTheirDrawingOrder) {
    GameBoard full = Rows(
        "##########/##########/##########/##########/##########/"
        "##########/##########/##########/##########/##########");
    // The score decides the rank range: 800 gives (0, 9), which contains the 5 drawn at the end,
    // while below 700 only the best candidate could be chosen.
    full.score = 800;
    std::deque<int> draws;
    // The three ranks of a candidate never coincide: the first stays below 4, the third runs from
    // 4 to 13 and the second from 14 to 17. No redraw happens, so each candidate uses exactly
    // three scripted values and the 5 is left for the rank draw.
    for (int i = 0; i < 10; ++i) {
        draws.push_back(i % 4);
        draws.push_back(14 + i % 4);
        draws.push_back(4 + i);
    }
    draws.push_back(5);
    ScriptedRandom random(draws);
    Triple triple = PatternGenerate::SmartGeneratePatternWithConfig(
        full, MinMaxValue(0, 4), MinMaxValue(14, 18), MinMaxValue(0, 18), MinMaxValue(0, 9), 10,
        PatternGenerate::ScoreBands(false), random);
    // Nothing fits, so the ranking keeps table order and candidate 5 is ranks 1, 15 and 9.
    EXPECT_EQ(Text(triple), "iTh");
}

TEST(GeneratorSmart, LowScoreDealsTheBestCandidate) {
    GameBoard board = Rows(Dense);
    board.score = 100;
    std::deque<int> draws;
    // The ranks differ within each candidate here too: 4 + i and 17 - i would meet only at i =
    // 6.5. The first candidate is 0, 4, 17 and the last is 1, 13, 8. No rank value is scripted, so
    // the final draw returns its minimum, 0.
    for (int i = 0; i < 10; ++i) {
        draws.push_back(i % 4);
        draws.push_back(4 + i);
        draws.push_back(17 - i);
    }
    ScriptedRandom random(draws);
    Triple dealt = PatternGenerate::SmartGeneratePatternWithConfig(
        board, MinMaxValue(0, 4), MinMaxValue(14, 18), MinMaxValue(0, 18), MinMaxValue(0, 9), 10,
        PatternGenerate::ScoreBands(false), random);

    // The same steps through the public search: rank the letters, try the drawn candidates.
    GameTessaroCore::SearchMove search;
    std::vector<std::pair<double, char>> ranking;
    for (char letter : PatternGenerate::PATTERN_TESSARO) {
        ranking.emplace_back(search.EvaluateSingleMove(board, letter).eval, letter);
    }
    // The sort has to be stable: letters with equal values keep their table order, and another
    // order would pair the drawn ranks with different letters.
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    GameTessaroCore::Move best;
    for (int i = 0; i < 10; ++i) {
        Triple letters = {ranking[i % 4].second, ranking[4 + i].second, ranking[17 - i].second};
        GameTessaroCore::Move candidate = search.SearchBestMove(board, letters);
        // The strict comparison keeps the earlier candidate on a tie, and i == 0 makes sure best
        // is set whatever the first value is.
        if (i == 0 || candidate.eval > best.eval) best = candidate;
    }
    EXPECT_EQ(Text(dealt), Text(best.pieceCharaters));
}

TEST(GeneratorSmart, UnusualConfigurationsStillDealPlayableLetters) {
    GameBoard board = Rows(Dense);
    const std::array<ScoreRange, 1> farBand = {ScoreRange(0, 30, 40)};
    struct Case {
        const char* name;
        int numberTopMove;
        // A span does not own its elements, so farBand and normal have to outlive the cases; both
        // are locals of this test.
        std::span<const ScoreRange> bands;
        std::deque<int> draws;
    };
    const std::array<ScoreRange, 3> normal = PatternGenerate::ScoreBands(false);
    // The two empty or zero settings and the out-of-range indices have no obvious triple to deal;
    // the test asks only that three playable letters still come back.
    const Case cases[] = {
        {"no candidates", 0, normal, {}},
        {"rank beyond the candidates", 3, farBand, {}},
        {"no bands", 2, {}, {}},
        {"source out of range", 2, normal, {-7, 99, 1000, -1, 55, 3, 2, 12}},
    };
    for (const Case& c : cases) {
        ScriptedRandom random(c.draws);
        Triple triple = PatternGenerate::SmartGeneratePatternWithConfig(
            board, MinMaxValue(0, 4), MinMaxValue(14, 18), MinMaxValue(0, 18), MinMaxValue(0, 9),
            c.numberTopMove, c.bands, random);
        for (char letter : triple)
            EXPECT_TRUE(Playable(letter)) << c.name;
    }
    ScriptedRandom wild({-3, 77, 41});
    for (char letter : PatternGenerate::GenerateRandomPattern(wild))
        EXPECT_TRUE(Playable(letter));
}

TEST(Generator, SmartMethodStartsAtSixtyFilledCells) {
    struct Case {
        int size, inside;
        bool smart;
    };
    // The limit counts the 36 filled cells outside an 8 board as well, so 24 cells inside already
    // make 60, just as 60 inside do on a 10 board.
    const Case cases[] = {{10, 59, false}, {10, 60, true}, {8, 23, false}, {8, 24, true}};
    int differing = 0;
    for (const Case& c : cases) {
        GameBoard board = Filled(c.size, c.inside);
        board.score = 300;
        ASSERT_EQ(board.BitCount(), c.smart ? 60 : 59);
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            // Each generator starts afresh from the same seed and deals once, so all of them use
            // the same random numbers and differ only in the method chosen.
            PatternGenerate random(seed);
            PatternGenerate smart(seed);
            Triple asRandom = random.GenerateRandomPattern();
            Triple asSmart = smart.SmartGeneratePattern(board, false);
            PatternGenerate generator(seed);
            Triple dealt = generator.GeneratePattern(board, true, false);
            EXPECT_EQ(dealt, c.smart ? asSmart : asRandom) << c.size << " " << c.inside;
            PatternGenerate unsmart(seed);
            // With the smart flag off, the bag is used even at 60 filled cells.
            EXPECT_EQ(unsmart.GeneratePattern(board, false, false), asRandom);
            differing += asRandom != asSmart ? 1 : 0;
        }
    }
    // The two methods must deal differently for the comparison to tell them apart.
    EXPECT_GT(differing, 6);
}

TEST(Generator, SeededCallsAreNumbered) {
    const std::uint64_t seed = 424242;
    PatternGenerate generator(seed);
    GameBoard empty = Playing(10);
    for (std::uint64_t call = 0; call < 5; ++call) {
        // Each deal gets a source of its own, seeded from the generator's seed and the call
        // number, so a deal does not depend on how many draws the earlier ones used. The empty
        // board is under 60 cells, which makes these bag deals despite the smart flag.
        SplitMixRandom source(SplitMixRandom::Mix(seed, call));
        EXPECT_EQ(generator.GeneratePattern(empty, true, false),
                  PatternGenerate::GenerateRandomPattern(source))
            << call;
    }
    // Both kinds of deal take a number; a copy continues from where the original stands.
    GameBoard dense = Rows(Dense);
    // The loop used numbers 0 to 4, this smart deal takes 5, and the copy made afterwards
    // continues with 6.
    generator.SmartGeneratePattern(dense, false);
    PatternGenerate copy = generator;
    SplitMixRandom sixth(SplitMixRandom::Mix(seed, 6));
    EXPECT_EQ(copy.GenerateRandomPattern(), PatternGenerate::GenerateRandomPattern(sixth));
    EXPECT_EQ(generator.GetSeed(), std::optional<std::uint64_t>(seed));
    EXPECT_FALSE(PatternGenerate().GetSeed().has_value());
}

TEST(Generator, GoldenSeededDeals) {
    struct Case {
        const char* board;
        int score;
        bool easier;
        const char* deals[3];
    };
    // The three deals of a case are successive calls on one generator, so their order matters. The
    // dense board at 300 and at 1000 with the easier setting expect the same triples, since both
    // scores lie in the lowest band of their setting. The last board has 35 cells inside plus 36
    // outside, enough for the smart method.
    const Case cases[] = {
        {"........../........../........../........../........../"
         "........../........../........../........../..........",
         0,
         false,
         {".jo", "-.H", "Hhi"}},
        {Dense, 300, false, {"jV.", "Jl.", "lv."}},
        {Dense, 1000, false, {"Roi", "L_-", "R_l"}},
        {Dense, 2000, false, {"rTt", "vTL", "LRJ"}},
        {Dense, 1000, true, {"jV.", "Jl.", "lv."}},
        {"######../######../####..../###...../######../##....../.......#/#######.",
         0,
         false,
         {"T_.", "Hj_", "o-H"}},
    };
    for (const Case& c : cases) {
        GameBoard board = Rows(c.board);
        board.score = c.score;
        PatternGenerate generator(20260101);
        for (const char* expected : c.deals) {
            EXPECT_EQ(Text(generator.GeneratePattern(board, true, c.easier)), expected)
                << c.board << " score " << c.score << " easier " << c.easier;
        }
    }
}

TEST(Generator, DealsNeverChangeTheBoard) {
    GameBoard board = Rows(Dense);
    board.score = 800;
    GameBoard before = board;
    PatternGenerate generator(9);
    for (int i = 0; i < 3; ++i)
        generator.GeneratePattern(board, true, i == 1);
    EXPECT_TRUE(board.IsEqual(before));
    EXPECT_EQ(board.score, before.score);
    EXPECT_EQ(board.points, before.points);
}

TEST(Generator, ClockSeededDealsArePlayable) {
    PatternGenerate generator;
    GameBoard board = Rows(Dense);
    for (int i = 0; i < 20; ++i) {
        // Odd turns use the dense board and so the smart method; even turns use an empty 8 board
        // with 36 filled cells and so the bag.
        for (char letter : generator.GeneratePattern(i % 2 ? board : Playing(8), true, false)) {
            EXPECT_TRUE(Playable(letter));
        }
    }
}

TEST(Random, SplitMixMatchesItsReferenceSequence) {
    SplitMixRandom random(0);
    EXPECT_EQ(random.NextUInt64(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(random.NextUInt64(), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(random.NextUInt64(), 0x06C45D188009454FULL);
}

TEST(Random, BoundedDrawsStayInRange) {
    struct Case {
        int min, max;
    };
    // The fifth case spans nearly all of int, a width that does not fit in an int, so a signed
    // subtraction in the draw would overflow. Its minimum is written as a difference because
    // 2147483648 is not an int literal.
    const Case cases[] = {{0, 41},
                          {14, 18},
                          {-5, 5},
                          {0, 1},
                          {-2147483647 - 1, 2147483647},
                          {2147483600, 2147483647}};
    SplitMixRandom random(11);
    for (const Case& c : cases) {
        // Both start at the opposite end, so the first value drawn replaces them.
        int low = c.max;
        int high = c.min;
        for (int i = 0; i < 2000; ++i) {
            int value = random.Next(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        // Only narrow ranges have to reach both ends within 2000 draws; wider ones are checked for
        // bounds alone. The cast keeps the width from overflowing.
        if (c.max - static_cast<long long>(c.min) <= 41) {
            EXPECT_EQ(low, c.min);
            EXPECT_EQ(high, c.max - 1);
        }
    }
    // An empty range returns its minimum.
    EXPECT_EQ(random.Next(7, 7), 7);
}

TEST(Random, BoundedDrawsAreEven) {
    SplitMixRandom random(12345);
    std::array<int, 6> counts{};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i)
        ++counts[random.Next(0, 6)];
    double chi = 0;
    // Each value is expected 10000 times, so a count of 10100 would add 100 * 100 / 10000 = 1 to
    // the sum. The seed is fixed, so the result is the same on every run.
    for (int count : counts) {
        double d = count - draws / 6.0;
        chi += d * d / (draws / 6.0);
    }
    // 5 degrees of freedom: 20.5 is exceeded with probability 0.001.
    EXPECT_LT(chi, 20.5);
}

TEST(Random, MixSpreadsCallNumbers) {
    EXPECT_NE(SplitMixRandom::Mix(1, 0), SplitMixRandom::Mix(1, 1));
    EXPECT_NE(SplitMixRandom::Mix(1, 0), SplitMixRandom::Mix(2, 0));
    EXPECT_EQ(SplitMixRandom::Mix(5, 3), SplitMixRandom::Mix(5, 3));
    // Two calls in direct succession have to differ, so generators created one right after the
    // other do not share a seed.
    EXPECT_NE(SplitMixRandom::ClockSeed(), SplitMixRandom::ClockSeed());
}

}  // namespace
