/*
 * Checks the arithmetic over finished games and the recorder that writes those games down. The
 * first test hands hand-made rows straight to the figures and the history and touches no store.
 * The recorder tests bind an in-memory store and a counting clock, play through static calls
 * beginning with a new game, then read the store's rows and events back. What they pin down is
 * order: a row appears when the next game starts, not at the game over itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/GameRecorder.h"
#include "gameplay/GameRecords.h"
#include "platform/prefs/PrefsInMemory.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/system/Bound.h"

namespace {

using platform::GameEvent;
using platform::GameRow;
using plinkora::GameRecorder;
using plinkora::GameRecords;

GameTessaroCore::GameBoard Empty(int size) {
    GameTessaroCore::GameBoard board(size);
    board.Init();
    return board;
}

// Fields not passed here keep the defaults of GameRow, so the expected figures rest on these four
// values.
GameRow Row(int size, int score, int drops, int lines) {
    GameRow row;
    row.size = size;
    row.score = score;
    row.drops = drops;
    row.lines = lines;
    return row;
}

TEST(GameRecords, FiguresOfOneSizeAgainstAKnownHistory) {
    const std::vector<GameRow> games = {Row(8, 120, 30, 4),  Row(10, 9000, 400, 90),
                                        Row(8, 40, 12, 0),   Row(8, 300, 55, 11),
                                        Row(8, 300, 55, 12), Row(8, 75, 20, 2)};
    struct Case {
        int size;
        // Handed in rather than found in the rows: 310 must come back although the highest score
        // of size 8 is 300.
        int storedBest;
        int played;
        double mean;
        double median;
        long lines;
        int longestScore;
    };
    const Case cases[] = {
        // 40 75 120 300 300: odd count, the middle one; the first of two longest games.
        {8, 310, 5, 835.0 / 5, 120, 29, 300},
        {10, 9000, 1, 9000, 9000, 90, 9000},
    };
    for (const Case& c : cases) {
        const GameRecords::Figures f = GameRecords::Of(games, c.size, c.storedBest);
        EXPECT_EQ(f.gamesPlayed, c.played);
        EXPECT_EQ(f.best, c.storedBest);
        EXPECT_DOUBLE_EQ(f.mean, c.mean);
        EXPECT_DOUBLE_EQ(f.median, c.median);
        EXPECT_EQ(f.lines, c.lines);
        ASSERT_TRUE(f.longest.has_value());
        EXPECT_EQ(f.longest->score, c.longestScore);
        // Both games of 55 drops scored 300, so the line count is what tells them apart: 11 is the
        // earlier one, 12 the later.
        EXPECT_EQ(f.longest->lines, c.size == 8 ? 11 : 90);
    }
    // Even count: the mean of the two middle scores.
    const std::vector<GameRow> four = {Row(8, 10, 1, 0), Row(8, 40, 1, 0), Row(8, 20, 1, 0),
                                       Row(8, 31, 1, 0)};
    EXPECT_DOUBLE_EQ(GameRecords::Of(four, 8, 0).median, 25.5);
    const GameRecords::Figures empty = GameRecords::Of(games, 9, 7);
    EXPECT_EQ(empty.gamesPlayed, 0);
    EXPECT_EQ(empty.best, 7);
    EXPECT_FALSE(empty.longest.has_value());

    // The last three games of the size, still oldest first: 300, 300, 75. A limit above the count
    // returns what there is.
    const std::vector<GameRow> last = GameRecords::History(games, 8, 3);
    ASSERT_EQ(last.size(), 3u);
    EXPECT_EQ(last[0].score, 300);
    EXPECT_EQ(last[2].score, 75);
    EXPECT_EQ(GameRecords::History(games, 10, 100).size(), 1u);
}

class GameRecorderTest : public ::testing::Test {
protected:
    // A second later at every look.
    struct SteppingClock final : GameRecorder::Clock {
        std::int64_t Now() const override { return now++; }
        mutable std::int64_t now = 1000;
    };

    // Members are destroyed in reverse order, so declaring the store and the clock ahead of their
    // bindings lets them outlive those bindings.
    platform::PrefsInMemory store_;
    platform::PrefsScope bound_{store_};
    SteppingClock clock_;
    platform::Binding<GameRecorder::Clock> boundClock_{&clock_};
};

TEST_F(GameRecorderTest, AGameOverLeftWithoutAContinueGetsItsRow) {
    GameRecorder::NewGame(8, 0);
    GameRecorder::Drop('o', 0, 0, "oL.", 0, Empty(8));
    GameRecorder::HintShown();
    GameRecorder::Drop('L', 5, 5, "L.", 1, Empty(8));
    GameRecorder::ItemUsed();
    GameRecorder::GameOver();
    GameRecorder::Continued();
    GameRecorder::Drop('.', 7, 7, ".", 2, Empty(8));
    GameRecorder::GameOver();
    GameRecorder::GameOver();
    EXPECT_TRUE(store_.Games().empty());
    // The score passed here belongs to the game being left, which is why its row says 321.
    GameRecorder::NewGame(8, 321);
    ASSERT_EQ(store_.Games().size(), 1u);
    const GameRow& row = store_.Games()[0];
    EXPECT_EQ(row.startedAt, 1000);
    // The tenth reading from 1000, matching the ten calls up to the repeated game over; one more
    // look at the clock before that would shift it.
    EXPECT_EQ(row.endedAt, 1009);
    EXPECT_EQ(row.size, 8);
    EXPECT_EQ(row.score, 321);
    EXPECT_EQ(row.drops, 3);
    EXPECT_EQ(row.lines, 3);
    EXPECT_EQ(row.itemsUsed, 1);
    EXPECT_TRUE(row.continueUsed);
    EXPECT_EQ(row.hintsUsed, 1);
    // The finished game's events are gone, and the one left is the new game's own start.
    ASSERT_EQ(store_.Events().size(), 1u);
    EXPECT_EQ(store_.Events()[0].kind, GameEvent::Kind::Start);
}

TEST_F(GameRecorderTest, AGameLeftBeforeItsEndOrAfterAContinueGetsNoRow) {
    GameRecorder::NewGame(10, 0);
    GameRecorder::Drop('o', 0, 0, "o", 0, Empty(8));
    GameRecorder::NewGame(10, 4);
    GameRecorder::Drop('o', 0, 0, "o", 0, Empty(8));
    GameRecorder::GameOver();
    GameRecorder::Continued();
    // The continue took back the game over before it, so leaving now counts as leaving midway.
    GameRecorder::NewGame(10, 4);
    EXPECT_TRUE(store_.Games().empty());
    GameRecorder::Drop('I', 2, 3, "Io", 0, Empty(8));
    GameRecorder::Drop('o', 0, 0, "o", 1, Empty(8));
    // The start event and the line counts stay out of the moves, and the size comes from the
    // argument.
    EXPECT_EQ(GameRecorder::MovesJson(10, store_.Events()),
              R"({"moves":[{"column":3,"piece":"I","row":2,"tray":"Io"},)"
              R"({"column":0,"piece":"o","row":0,"tray":"o"}],"size":10})");
}

}  // namespace
