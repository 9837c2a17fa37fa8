#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/CoachRanking.h"
#include "engine/GameBoard.h"
#include "engine/PatternGenerate.h"
#include "engine/PatternManager.h"
#include "engine/SearchMove.h"
#include "engine/SplitMixRandom.h"
#include "tests/engine/BoardRows.h"

namespace {

using GameTessaroCore::CoachRanking;
using GameTessaroCore::GameBoard;
using GameTessaroCore::PatternManager;
using GameTessaroCore::testing::Playing;
using GameTessaroCore::testing::Rows;

// Sanitizer builds run several times slower; they check fewer boards, never none.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kScale = 3;
#else
constexpr int kScale = 1;
#endif

// Every row and column has an empty cell, so no single cell fills a line by itself; every
// placement rates below 0.
const char* const Crowded8 =
    "##.#####/#.######/######.#/.#######/#####.##/###.####/#######./####.###";

// placed stays 0 when no letter of the tray fits; eval is then still minus infinity and must not
// be compared.
struct Rated {
    int placed = 0;
    double eval = -std::numeric_limits<double>::infinity();
};

// The plain definition: every permutation of the letters, every anchor through
// PlaySingleMove, a plan ending where nothing left fits.
void Plain(const GameBoard& board, std::string left, int placed, Rated& best) {
    // Stays false both when no letter is left and when none of those left fits; either way this
    // board ends a plan.
    bool any = false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        std::string rest = left;
        rest.erase(i, 1);
        for (int r = 0; r < board.size; ++r) {
            for (int c = 0; c < board.size; ++c) {
                GameBoard after = board;
                if (!after.PlaySingleMove(left[i], r, c, true)) continue;
                any = true;
                Plain(after, rest, placed + 1, best);
            }
        }
    }
    // A board that still has a legal drop is not the end of a plan, so it is not rated. The count
    // of pieces outranks the evaluation: two pieces at -3.0 beat one at 40.0.
    if (any || placed == 0) return;
    const double e = board.Evaluate();
    if (placed > best.placed || (placed == best.placed && e > best.eval)) best = {placed, e};
}

// Replays the plan's steps: each must be legal and the result must be the plan's board.
void ExpectPlayable(const GameBoard& start, const CoachRanking::Plan& plan) {
    GameBoard board = start;
    for (int i = 0; i < plan.placed; ++i) {
        const CoachRanking::Step& s = plan.steps[static_cast<std::size_t>(i)];
        // A failed ASSERT leaves only this function; the calling test carries on.
        ASSERT_TRUE(board.PlaySingleMove(s.piece, s.row, s.column, true))
            << s.piece << " at " << s.row << "," << s.column;
    }
    EXPECT_TRUE(board.IsEqual(plan.board));
    EXPECT_EQ(board.Evaluate(), plan.eval);
}

TEST(CoachRanking, MatchesThePlainDefinitionOnRandomBoards) {
    GameTessaroCore::SplitMixRandom random(7);
    const std::string letters(GameTessaroCore::PatternGenerate::PATTERN_TESSARO);
    for (int trial = 0; trial < 40; ++trial) {
        const int size = trial % 2 == 0 ? 8 : 10;
        GameBoard board = Playing(size);
        // On size 10 this draws 33 to 74 cells, but positions may repeat, so the board is often
        // emptier than the number says.
        const int filled = random.Next(size * size / 3, size * size * 3 / 4);
        for (int i = 0; i < filled; ++i)
            board.SetPosition(random.Next(0, size), random.Next(0, size));
        // Clears lines the random cells happened to fill, so that both searches start with none
        // pending.
        board.Simplify();
        std::string tray;
        const int count = 1 + trial % 3;
        for (int i = 0; i < count; ++i)
            tray += letters[static_cast<std::size_t>(random.Next(0, 19))];
        // Covers trays of equal letters, whose orders coincide: trial 5 has a count of 3 and
        // becomes three copies of its first letter.
        if (trial % 5 == 0) tray = std::string(static_cast<std::size_t>(count), tray[0]);

        Rated expected;
        Plain(board, tray, 0, expected);
        CoachRanking coach;
        CoachRanking::Plan plan = coach.Best(board, tray);
        SCOPED_TRACE(board.ToAscii('/') + " tray " + tray);
        if (expected.placed == 0) {
            EXPECT_EQ(plan.placed, 0);
            EXPECT_TRUE(plan.board.IsEqual(board));
            continue;
        }
        EXPECT_EQ(plan.placed, expected.placed);
        EXPECT_EQ(plan.eval, expected.eval);
        ExpectPlayable(board, plan);
    }
}

::testing::AssertionResult SamePlan(const CoachRanking::Plan& a, const CoachRanking::Plan& b) {
    if (a.placed != b.placed) {
        return ::testing::AssertionFailure() << "placed " << a.placed << " vs " << b.placed;
    }
    for (std::size_t i = 0; i < a.steps.size(); ++i) {
        const CoachRanking::Step& x = a.steps[i];
        const CoachRanking::Step& y = b.steps[i];
        if (x.piece != y.piece || x.row != y.row || x.column != y.column) {
            return ::testing::AssertionFailure()
                   << "step " << i << ": " << x.piece << " at " << x.row << "," << x.column
                   << " vs " << y.piece << " at " << y.row << "," << y.column;
        }
    }
    // Bit for bit: the pruned search must rate the very same board.
    if (!(a.eval == b.eval)) {
        return ::testing::AssertionFailure() << "eval " << a.eval << " vs " << b.eval;
    }
    if (!a.board.IsEqual(b.board) || a.board.score != b.board.score) {
        return ::testing::AssertionFailure()
               << "board " << a.board.ToAscii('/') << " score " << a.board.score << " vs "
               << b.board.ToAscii('/') << " score " << b.board.score;
    }
    return ::testing::AssertionSuccess();
}

// Skipping plans must never change the hint or the review: on boards from nearly empty to
// nearly full, where lines clear in every step and pieces often stop fitting, with trays of one
// to three letters, repeats included, and with each letter as the fixed first step.
TEST(CoachRanking, PrunedPlanIsTheExhaustivePlan) {
    GameTessaroCore::SplitMixRandom random(31);
    const std::string letters(GameTessaroCore::PatternGenerate::PATTERN_TESSARO);
    int complete = 0;
    int short_ = 0;
    int clearing = 0;
    for (int trial = 0; trial < 300 / kScale; ++trial) {
        const int size = trial % 2 == 0 ? 10 : 8;
        GameBoard board = Playing(size);
        // Mostly busy boards, whose searches are short; every tenth nearly empty.
        const int filled = trial % 10 == 0 ? random.Next(0, size)
                                           : random.Next(size * size / 2, size * size * 3 / 2);
        for (int i = 0; i < filled; ++i)
            board.SetPosition(random.Next(0, size), random.Next(0, size));
        board.Simplify();
        board.score = trial;
        std::string tray;
        const int count = 1 + random.Next(0, 3);
        for (int i = 0; i < count; ++i)
            tray += letters[static_cast<std::size_t>(random.Next(0, 19))];
        if (count > 1 && trial % 4 == 0) tray[1] = tray[0];
        // Small pieces on a nearly empty board are the costliest hints.
        if (trial % 10 == 0) tray = std::string(".-i._I.ir").substr(3 * (trial / 10 % 3), 3);
        SCOPED_TRACE(board.ToAscii('/') + " tray " + tray);

        CoachRanking pruned;
        CoachRanking exhaustive;
        exhaustive.exhaustive = true;
        const CoachRanking::Plan expected = exhaustive.Best(board, tray);
        ASSERT_TRUE(SamePlan(pruned.Best(board, tray), expected));
        for (std::size_t first = 0; first < tray.size(); ++first) {
            SCOPED_TRACE(first);
            ASSERT_TRUE(SamePlan(pruned.BestStartingWith(board, tray, first),
                                 exhaustive.BestStartingWith(board, tray, first)));
        }
        EXPECT_LE(pruned.nevals, exhaustive.nevals);
        (expected.placed == count ? complete : short_) += 1;
        if (expected.board.BitCount() < board.BitCount() + [&] {
                int cells = 0;
                for (int i = 0; i < expected.placed; ++i)
                    cells += PatternManager::GetPattern(expected.steps[i].piece).w;
                return cells;
            }())
            ++clearing;
    }
    // The cases that matter all occur: whole trays, trays that stop short, plans that clear.
    EXPECT_GT(complete, 100 / kScale);
    EXPECT_GT(short_, 20 / kScale);
    EXPECT_GT(clearing, 50 / kScale);
}

// Row 0 and column 0 lack five cells each, which _, r and I fill exactly: r at the corner,
// _ to its right, I below it. In tray order r comes before I and clears row 0 at once, which
// empties the corner that column 0 then lacks; only the order _, I, r clears both lines, with
// its last drop filling exactly as many cells of each line as r can.
TEST(CoachRanking, FindsTheReorderedPlanWhoseLastDropClears) {
    const GameBoard board =
        Rows(".....###/......../......../......../......../#......./#......./#.......");
    for (bool exhaustive : {false, true}) {
        CoachRanking coach;
        coach.exhaustive = exhaustive;
        CoachRanking::Plan plan = coach.Best(board, std::string("_rI"));
        ASSERT_EQ(plan.placed, 3);
        EXPECT_EQ(std::string({plan.steps[0].piece, plan.steps[1].piece, plan.steps[2].piece}),
                  "_Ir");
        EXPECT_EQ(plan.steps[2].row, 0);
        EXPECT_EQ(plan.steps[2].column, 0);
        EXPECT_TRUE(plan.board.IsEqual(Playing(8)));
        ExpectPlayable(board, plan);
    }
}

TEST(CoachRanking, PointsAtALegalCellWhereTheSearchDeclines) {
    GameBoard board = Rows(Crowded8);
    GameTessaroCore::SearchMove search;
    GameTessaroCore::SingleMove declined = search.EvaluateSingleMove(board, '.');
    // An evaluation of 0 here means the search chose nothing, and the cell it reports cannot take
    // the dot.
    EXPECT_EQ(declined.eval, 0.0);
    EXPECT_FALSE(board.Clone().PlaySingleMove('.', declined.row, declined.column, true));

    CoachRanking coach;
    for (const std::string tray : {".", "..", "..."}) {
        CoachRanking::Plan plan = coach.Best(board, tray);
        SCOPED_TRACE(tray);
        EXPECT_EQ(plan.placed, static_cast<int>(tray.size()));
        EXPECT_LT(plan.eval, 0.0);
        ExpectPlayable(board, plan);
    }
}

TEST(CoachRanking, FindsTheOrderThatMakesRoom) {
    // The 3x3 square fits only once the bar has filled and cleared row 3.
    GameBoard board =
        Rows("#######./#######./...#####/#####.../...#####/#######./#######./#######.");
    CoachRanking coach;
    EXPECT_EQ(coach.Best(board, std::string("O")).placed, 0);
    // The bar on row 3, columns 5 to 7, completes columns 5 and 6 as well, and the lines clear
    // together. Rows 2 to 4 are then empty in columns 0 to 2, and the square placed there
    // completes those three columns.
    CoachRanking::Plan plan = coach.Best(board, std::string("O_"));
    ASSERT_EQ(plan.placed, 2);
    EXPECT_EQ(plan.steps[0].piece, '_');
    EXPECT_EQ(plan.steps[0].row, 3);
    EXPECT_EQ(plan.steps[0].column, 5);
    EXPECT_EQ(plan.steps[1].piece, 'O');
    EXPECT_EQ(plan.steps[1].row, 2);
    EXPECT_EQ(plan.steps[1].column, 0);
    ExpectPlayable(board, plan);
}

TEST(CoachRanking, FirstLetterFixedAndTiesKeepTheFirstAnchor) {
    GameBoard empty = Playing(10);
    CoachRanking coach;
    CoachRanking::Plan dot = coach.Best(empty, std::string("."));
    EXPECT_EQ(dot.steps[0].row, 0);
    EXPECT_EQ(dot.steps[0].column, 0);
    // One filled corner gives 99 + 2 * (2 / 1620) + 5 * (88 / 90) = 103.8913580.
    EXPECT_NEAR(dot.eval, 103.8913580, 1e-6);
    // The last argument is an index into the tray, so 2 puts 'L' first and leaves the order of the
    // other two open.
    CoachRanking::Plan fixed = coach.BestStartingWith(empty, std::string("oIL"), 2);
    ASSERT_EQ(fixed.placed, 3);
    EXPECT_EQ(fixed.steps[0].piece, 'L');
    ExpectPlayable(empty, fixed);
    CoachRanking::Plan free = coach.Best(empty, std::string("oIL"));
    // Both plans place three pieces, and the free search may also start with 'L', so it can't end
    // up lower.
    EXPECT_GE(free.eval, fixed.eval);
}

}  // namespace
