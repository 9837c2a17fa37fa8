// The store's row tables: finished games and the events of the game in progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sqlite/SqliteDb.h"
#include "platform/sqlite/SqlitePrefsStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::GameEvent;
using platform::GameRow;
using platform::LogLevel;
using platform::PrefValue;
using platform::SqliteDb;
using platform::SqlitePrefsStore;

// Games from here differ only in score, so a comparison of whole rows shows which game was stored
// while also checking the other fields.
GameRow Game(int score) {
    return {1'700'000'000, 1'700'000'600, 8, score, 31, 9, 1, true, 2};
}

// The board word reads as -18014398509481983 when taken as a signed 64-bit integer, so an event
// that compares equal after a reload proves the conversion works both ways.
GameEvent Drop(char piece, int row, int column, std::string tray, int lines = 0) {
    // A board word with its top bit set: SQLite holds it as a negative integer.
    return {GameEvent::Kind::Drop,
            1'700'000'100,
            piece,
            row,
            column,
            std::move(tray),
            lines,
            0xFFC0'0000'0000'0001ULL,
            42};
}

// Opens a connection of its own, so it sees what is committed in the file and not what a store
// still holds. If the file cannot be opened it returns "?", which matches none of the expected
// answers.
std::string Query(const fs::path& file, const char* sql) {
    SqliteDb db;
    if (!db.Open(file.string())) return "?";
    return db.QueryText(sql);
}

class GameRowsTest : public ::testing::Test {
protected:
    fs::path File() const { return dir_ / "prefs-8.sqlite"; }

    // Declared first and so destroyed last, after the log capture; stores local to a test body are
    // gone before either.
    plinkora_test::TempDir dir_;
    plinkora_test::LogCapture log_;
};

TEST_F(GameRowsTest, RowsReachTheFileWithTheFramesValuesAndSurviveReopen) {
    // The tray with quotes and SQL in it comes back unchanged only if the text is stored as a
    // value and not run as part of a statement.
    const std::vector<GameEvent> events = {
        {GameEvent::Kind::Start, 1'700'000'000, '\0', 0, 0, "", 0},
        Drop('L', 2, 3, "Lo.", 1),
        Drop('.', 0, 7, "\"'); DROP TABLE games; --", 0),
        {GameEvent::Kind::Hint, 1'700'000'200, '\0', 0, 0, "", 0},
    };
    {
        SqlitePrefsStore store(File());
        ASSERT_TRUE(store.durable());
        store.Set("SCORE", PrefValue(std::in_place_type<std::int32_t>, 40));
        for (const GameEvent& e : events)
            store.AppendEvent(e);
        store.AppendGame(Game(120));
        EXPECT_EQ(store.Events(), events);
        // Before the commit the store already lists its own new rows, while a second store on the
        // same file must still find none.
        EXPECT_TRUE(store.unsaved());
        {
            SqlitePrefsStore reader(File(), SqlitePrefsStore::Options::Reader());
            EXPECT_TRUE(reader.Events().empty());
            EXPECT_TRUE(reader.Games().empty());
        }
        ASSERT_TRUE(store.Commit());
        EXPECT_FALSE(store.unsaved());
        // A new reader is opened after the commit, so the rows it lists come from the file.
        SqlitePrefsStore reader(File(), SqlitePrefsStore::Options::Reader());
        EXPECT_EQ(reader.Events(), events);
        EXPECT_EQ(reader.Games(), std::vector<GameRow>{Game(120)});
        EXPECT_NE(reader.Find("SCORE"), nullptr);
    }
    EXPECT_EQ(Query(File(), "PRAGMA user_version"), "1");
    EXPECT_EQ(Query(File(), "SELECT count(*) FROM games"), "1");
}

// The old event must stay in the file until the commit that brings the new one, so that a stop in
// between never leaves a finished game without its events or with mixed ones.
TEST_F(GameRowsTest, ANewGameClearsTheEventsInTheSameCommitAsItsFirstOnes) {
    SqlitePrefsStore store(File());
    store.AppendEvent(Drop('o', 0, 0, "o"));
    ASSERT_TRUE(store.Commit());
    store.AppendGame(Game(4));
    store.ClearEvents();
    store.AppendEvent(Drop('I', 1, 1, "I"));
    EXPECT_EQ(store.Events(), std::vector<GameEvent>{Drop('I', 1, 1, "I")});
    EXPECT_EQ(Query(File(), "SELECT count(*) FROM events"), "1");
    // The count is 1 both before and after the commit, so it is the piece, first "o" and then "I",
    // that shows the replacement.
    EXPECT_EQ(Query(File(), "SELECT piece FROM events"), "o");
    ASSERT_TRUE(store.Commit());
    EXPECT_EQ(Query(File(), "SELECT piece FROM events"), "I");
    EXPECT_EQ(Query(File(), "SELECT count(*) FROM games"), "1");
    store.AppendGame(Game(8));
    ASSERT_TRUE(store.Commit());
    SqlitePrefsStore reader(File(), SqlitePrefsStore::Options::Reader());
    // Rows from separate commits add up and come back in the order they were appended.
    EXPECT_EQ(reader.Games(), (std::vector<GameRow>{Game(4), Game(8)}));
}

TEST_F(GameRowsTest, AFileFromBeforeTheRecordsGetsItsTables) {
    {
        // Builds a file with just the prefs table and no version set. The scope closes this
        // connection before the store opens the file.
        SqliteDb db;
        ASSERT_TRUE(db.Open(File().string()));
        ASSERT_TRUE(
            db.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT "
                    "NULL, value) WITHOUT ROWID;"
                    "INSERT INTO prefs VALUES('BestScore', 'int', 77)"));
    }
    {
        SqlitePrefsStore store(File());
        ASSERT_TRUE(store.durable());
        EXPECT_TRUE(store.Games().empty());
        // There is no Commit here: the row is expected to reach the file when the store goes out
        // of scope.
        store.AppendGame(Game(1));
    }
    SqlitePrefsStore reopened(File());
    EXPECT_EQ(reopened.Games(), std::vector<GameRow>{Game(1)});
    EXPECT_NE(reopened.Find("BestScore"), nullptr);
}

TEST_F(GameRowsTest, RecordsOfANewerVersionAreShownAndNeverWritten) {
    {
        SqlitePrefsStore store(File());
        store.AppendGame(Game(5));
    }
    {
        SqliteDb db;
        ASSERT_TRUE(db.Open(File().string()));
        // Raises the version above the 1 that the store writes, while the tables keep their
        // layout.
        ASSERT_TRUE(db.Exec("PRAGMA user_version = 2"));
    }
    {
        SqlitePrefsStore store(File());
        EXPECT_EQ(store.Games(), std::vector<GameRow>{Game(5)});
        store.AppendGame(Game(6));
        store.Set("BestScore", PrefValue(std::in_place_type<std::int32_t>, 9));
        // The new game is listed for this session, giving two, but the reopened store below finds
        // just Game(5).
        EXPECT_EQ(store.Games().size(), 2u);
    }
    EXPECT_TRUE(log_.Has(LogLevel::Warning, {"version 2", "newer"}));
    SqlitePrefsStore reopened(File());
    EXPECT_EQ(reopened.Games(), std::vector<GameRow>{Game(5)});
    // Preferences are still saved to a file of a newer version; only the game records are held
    // back.
    EXPECT_NE(reopened.Find("BestScore"), nullptr);
}

}  // namespace
