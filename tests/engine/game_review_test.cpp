/*
 * Checks GameReview::Review, which replays a list of drops and rates each one against the best
 * spot for its piece. Expected losses are not typed in as numbers but computed by Loss from two
 * drawn boards, the one after the best placement and the one after the played placement.
 * ExpectReview compares a whole successful review, drop by drop, along with its turning point. The
 * last test covers lists that stop early, where the result keeps the drops rated before the
 * failing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameBoard.h"
#include "engine/GameReview.h"
#include "tests/engine/BoardRows.h"

namespace {

using GameTessaroCore::GameReview;
using GameTessaroCore::testing::Rows;

// The result is positive when the best board rates higher, and 0 when both boards rate the same.
double Loss(const char* best, const char* played) {
    return Rows(best).Evaluate() - Rows(played).Evaluate();
}

struct Expected {
    int bestRow;
    int bestColumn;
    double loss;
};

void ExpectReview(const std::vector<GameReview::Drop>& drops, const std::vector<Expected>& expected,
                  int turningPoint) {
    GameReview::Result review = GameReview::Review(8, drops);
    EXPECT_EQ(review.failedDrop, -1) << review.failure;
    // A size mismatch has to end the helper here, because the loop below indexes review.drops by
    // the length of expected.
    ASSERT_EQ(review.drops.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("drop " + std::to_string(i));
        EXPECT_EQ(review.drops[i].piece, drops[i].piece);
        EXPECT_EQ(review.drops[i].bestRow, expected[i].bestRow);
        EXPECT_EQ(review.drops[i].bestColumn, expected[i].bestColumn);
        EXPECT_DOUBLE_EQ(review.drops[i].loss, expected[i].loss);
    }
    EXPECT_EQ(review.turningPoint, turningPoint);
}

TEST(GameReview, EachDropAgainstTheBestSpotForItsPiece) {
    // The corner square beside the outside cells beats the top-left corner; the bar belongs
    // next to the lone cell; the last two bars fill row 7, which clears, so the cell fits again.
    const double square =
        Loss("......##/......##/......../......../......../......../......../.......#",
             "##....../##....../......../......../......../......../......../.......#");
    const double bar =
        Loss("##....../##....../......../......../......../......../......../....####",
             "##....../##....../......../......../......../......../......../###....#");
    // Pins the value by hand: the corner square saves 2 borders, worth 5 * 2 / 56, and gains 4 in
    // squares, worth 2 * 4 / 784, together about 0.1888. The bar loses only about 0.069, and the
    // expected turning point is drop 1, the square.
    EXPECT_NEAR(square, 0.18877542505459033, 1e-12);
    ExpectReview({{'.', 7, 7, ""},
                  {'o', 0, 0, ""},
                  {'_', 7, 0, ""},
                  {'-', 7, 3, ""},
                  {'-', 7, 5, ""},
                  {'.', 7, 7, ""}},
                 {{7, 7, 0}, {0, 6, square}, {7, 4, bar}, {7, 3, 0}, {7, 5, 0}, {7, 7, 0}}, 1);
}

TEST(GameReview, WithATrayTheRestOfTheTrayFollowsBothSpots) {
    // The cell played in the far corner, and the square after it at its own best spot.
    const double cell =
        Loss("......../......../......../......../......../.......#/......##/......##",
             "#......./......../......../......../......../......../......##/......##");
    // Both boards in cell already contain the square, so the first loss is measured after the tray
    // is used up, not right after the cell lands.
    ExpectReview({{'.', 0, 0, "o."}, {'o', 6, 6, "o"}}, {{5, 7, cell}, {6, 6, 0}}, 0);
}

TEST(GameReview, PerfectGameHasNoTurningPoint) {
    // (7, 6) and (6, 7) rate the same; the first in row-major order is named.
    ExpectReview({{'.', 7, 7, ""}, {'.', 7, 6, "."}}, {{7, 7, 0}, {6, 7, 0}}, -1);
    ExpectReview({}, {}, -1);
}

TEST(GameReview, ADropWithItsBoardIsRatedThere) {
    // Something (a bomb) cleared the square between the two drops: the cell fits again.
    GameTessaroCore::GameBoard empty(8);
    empty.Init();
    std::vector<GameReview::Drop> drops = {{'o', 0, 0, ""}, {'.', 0, 0, ""}};
    // Without a board of its own, drop 1 is replayed on the result of drop 0, where the square
    // still covers (0, 0).
    EXPECT_EQ(GameReview::Review(8, drops).failedDrop, 1);
    drops[1].hasBoard = true;
    drops[1].boardHigh = empty.f1;
    drops[1].boardLow = empty.f2;
    const GameReview::Result review = GameReview::Review(8, drops);
    EXPECT_EQ(review.failedDrop, -1) << review.failure;
    ASSERT_EQ(review.drops.size(), 2u);
    EXPECT_EQ(review.drops[1].bestRow, 7);
    EXPECT_EQ(review.drops[1].bestColumn, 7);
    EXPECT_DOUBLE_EQ(
        review.drops[1].loss,
        Loss("......../......../......../......../......../......../......../.......#",
             "#......./......../......../......../......../......../......../........"));
}

TEST(GameReview, StopsAtTheFirstDropThatCannotBePlayed) {
    struct Case {
        std::vector<GameReview::Drop> drops;
        int failed;
        const char* says;
    };
    // The 'O' at (6, 6) would reach row 8 of an 8 board. 'X' is refused as a letter here although
    // the pattern catalogue has it, and a tray has to contain the piece being dropped.
    const std::vector<Case> cases = {
        {{{'o', 0, 0, ""}, {'.', 1, 1, ""}}, 1, "does not fit at (1, 1)"},
        {{{'O', 6, 6, ""}}, 0, "does not fit"},
        {{{'X', 0, 0, ""}}, 0, "unknown piece letter 'X'"},
        {{{'.', 0, 0, "o"}}, 0, "does not hold piece '.'"},
        {{{'.', 0, 0, "..oo"}}, 0, "1 to 3 playable letters"},
    };
    for (const Case& c : cases) {
        GameReview::Result review = GameReview::Review(8, c.drops);
        EXPECT_EQ(review.failedDrop, c.failed) << c.says;
        EXPECT_EQ(review.drops.size(), static_cast<std::size_t>(c.failed));
        EXPECT_NE(review.failure.find(c.says), std::string::npos) << review.failure;
    }
}

}  // namespace
