// Self-play places a dealt triple only when all three pieces really land.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/GameBoard.h"
#include "engine/Move.h"
#include "engine/SearchMove.h"
#include "tools/BoardText.h"
#include "tools/SelfPlay.h"

namespace {

using GameTessaroCore::GameBoard;

// Replays a placement with the engine: every piece must land and give the reported board.
bool Lands(const GameBoard& start, const SelfPlay::Placement& placement) {
    GameBoard board = start;
    for (int i = 0; i < 3; ++i) {
        if (!board.PlaySingleMove(placement.letters[i], placement.anchors[i][0],
                                  placement.anchors[i][1], true)) {
            return false;
        }
    }
    // The score is compared as well as the board, so a placement whose board matches but whose
    // reported score does not is still rejected.
    return board.IsEqual(placement.board) && board.score == placement.board.score;
}

// Replays the search's own winner in the order it reports its pieces. The result is false when a
// piece is refused, or when all three land but the board differs from the one the search returned.
// Unlike Lands, it does not compare scores.
bool SearchPlacesAll(const GameBoard& start, const GameTessaroCore::Move& move) {
    GameBoard board = start;
    for (int i = 0; i < 3; ++i) {
        if (!board.PlaySingleMove(move.pieceCharaters[i], move.piecePositions[i].row,
                                  move.piecePositions[i].column, true)) {
            return false;
        }
    }
    return board.IsEqual(move.gameBoard);
}

TEST(SelfPlayTriple, PlacesWholeTriplesOnly) {
    struct Case {
        const char* name;
        std::string rows;
        int score;
        std::string triple;
        bool searchPlacesAll;  // whether SearchBestMove's own winner lands every piece
        bool placed;
    };
    // The two flags are independent so that the middle row can be false then true: the search's
    // winner falls short, yet a full placement exists. No row is true then false, because a winner
    // that lands all three pieces is itself a full placement.
    const Case cases[] = {
        {"the search's winner",
         "......../......../......../......../......../......../......../........", 0, "o.H", true,
         true},
        // The winning order leaves the o out, yet o, i, r in another order all land.
        {"another order when the winner leaves a piece out",
         "......../......../#......./###...../###...##/....####/#..##.##/..###.##", 783, "oir",
         false, true},
        {"no order places all three",
         ".....###/...#..##/......../......../#......#/......../#######./..####..", 0, "ovO", false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameBoard board = BoardText::Parse(c.rows, c.score);
        std::array<char, 3> triple = {c.triple[0], c.triple[1], c.triple[2]};
        GameTessaroCore::SearchMove search;
        // Checks the premise of the row before testing PlaceTriple. If the search picked a
        // different kind of winner, the row would no longer exercise what its name says, so the
        // assertion ends the whole test, later rows included.
        ASSERT_EQ(SearchPlacesAll(board, search.SearchBestMove(board, triple)), c.searchPlacesAll);

        SelfPlay::Placement placement = SelfPlay::PlaceTriple(search, board, triple);
        EXPECT_EQ(placement.placed, c.placed);
        // Without a placement there is nothing to replay, so the remaining fields are not
        // examined.
        if (!c.placed) continue;
        EXPECT_TRUE(Lands(board, placement));
        // The pieces may land in another order than dealt, so sorted copies are compared: "oir"
        // and "rio" both become "ior". A letter lost, swapped or used twice would still show.
        std::array<char, 3> sorted = placement.letters;
        std::array<char, 3> dealt = triple;
        std::sort(sorted.begin(), sorted.end());
        std::sort(dealt.begin(), dealt.end());
        EXPECT_EQ(sorted, dealt);
        EXPECT_EQ(placement.eval, placement.board.Evaluate());
    }
}

TEST(SelfPlaySummary, MedianAndNinetiethPercentile) {
    struct Case {
        std::vector<int> scores;
        double median;
        int p90;
    };
    // An even count averages the two middle scores, so 4 and 1 give 2.5. The 90th percentile is
    // the score at rank 0.9 times the count, rounded up: 10 scores take the 9th, 90, and 11 take
    // the 10th, 100. Two rows are unsorted, so the summary can't rely on input order.
    const Case cases[] = {
        {{5}, 5, 5},
        {{4, 1}, 2.5, 4},
        {{3, 1, 2}, 2, 3},
        {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 55, 90},
        {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}, 60, 100},
    };
    for (const Case& c : cases) {
        std::vector<SelfPlay::Game> games;
        // Only the score varies between games, so the mean of 3 drops holds for any count and the
        // lines add up to the number of games.
        for (int score : c.scores)
            games.push_back({score, 3, 1, 2});
        SelfPlay::Summary summary = SelfPlay::Summarise(games);
        EXPECT_EQ(summary.games, static_cast<int>(c.scores.size()));
        EXPECT_EQ(summary.medianScore, c.median);
        EXPECT_EQ(summary.p90Score, c.p90);
        EXPECT_EQ(summary.maxScore, *std::max_element(c.scores.begin(), c.scores.end()));
        EXPECT_EQ(summary.meanDrops, 3);
        EXPECT_EQ(summary.lines, static_cast<std::int64_t>(c.scores.size()));
    }
}

}  // namespace
