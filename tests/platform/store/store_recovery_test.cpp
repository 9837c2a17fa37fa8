// What the store does when the world is against it: a second instance on the same file, a
// full disk, a damaged file worth rescuing from, a file it may not touch.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "platform/store/SqliteDb.h"
#include "platform/store/SqlitePrefsStore.h"
#include "tests/platform/store/FullDiskVfs.h"
#include "tests/platform/store/LogCapture.h"
#include "tests/platform/store/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::LogLevel;
using platform::PrefEntry;
using platform::PrefValue;
using platform::SqlitePrefsStore;

// The alternative is named outright, so the variant holds a std::int32_t whatever other types it
// could convert a number to.
PrefValue Int(std::int32_t v) {
    return PrefValue(std::in_place_type<std::int32_t>, v);
}

// An absent key and a value of another type both give nullopt. A comparison with a number then
// fails the test instead of dereferencing null or throwing bad_variant_access.
std::optional<int> IntIn(const SqlitePrefsStore& store, const char* key) {
    const PrefValue* v = store.Find(key);
    if (!v || !std::holds_alternative<std::int32_t>(*v)) return std::nullopt;
    return std::get<std::int32_t>(*v);
}

class StoreRecovery : public ::testing::Test {
protected:
    // Runs before the test body opens a database, because SQLite ties a connection to its VFS at
    // the moment of opening.
    void SetUp() override { plinkora_test::FullDiskVfs::Install(); }
    // The full-disk switch is static. A test that an ASSERT ends early would otherwise leave the
    // disk full for the next one.
    void TearDown() override { plinkora_test::FullDiskVfs::SetFull(false); }

    fs::path File() const { return dir_ / "prefs-10.sqlite"; }

    // Stores are locals of the test bodies, so they are closed before this directory is destroyed.
    plinkora_test::TempDir dir_;
    plinkora_test::LogCapture log_;
};

TEST_F(StoreRecovery, ASecondInstanceNeitherReadsNorWritesAndAReaderMayLook) {
    SqlitePrefsStore first(File());
    first.Set("SCORE", Int(10));
    ASSERT_TRUE(first.Commit());
    {
        SqlitePrefsStore second(File());
        EXPECT_TRUE(second.inUse());
        EXPECT_FALSE(second.durable());
        EXPECT_TRUE(second.Entries().empty());
        EXPECT_FALSE(second.SaveProblem().empty());
        // Set can still be called on the refused instance. It is Commit that reports failure, and
        // the reader below must see 10, not 99.
        second.Set("SCORE", Int(99));
        EXPECT_FALSE(second.Commit());

        const SqlitePrefsStore reader(File(), SqlitePrefsStore::Options::Reader());
        EXPECT_EQ(IntIn(reader, "SCORE"), 10);
    }
    // By now the second instance and the reader have closed. Their closing must not cost the first
    // one its hold on the file, so it has to be able to save again.
    first.Set("SCORE", Int(11));
    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(IntIn(SqlitePrefsStore(File(), SqlitePrefsStore::Options::Reader()), "SCORE"), 11);
}

TEST_F(StoreRecovery, TheLockEndsWithItsProcessWithoutAnyCleanUp) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child uses no gtest assertions, since a failure would be recorded only in its own
        // copy of the process. It reports through its exit code instead.
        SqlitePrefsStore store(File());
        store.Set("SCORE", Int(5));
        store.Commit();
        // _exit runs no destructors, so the store is never closed by its own code and only the end
        // of the process can release the lock. Code 3 tells the parent that the child never had a
        // durable store.
        _exit(store.durable() ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    SqlitePrefsStore after(File());
    EXPECT_FALSE(after.inUse());
    EXPECT_TRUE(after.durable());
    EXPECT_EQ(IntIn(after, "SCORE"), 5);
}

TEST_F(StoreRecovery, AFullDiskIsReportedWithItsReasonAndSavingResumesOnceThereIsRoom) {
    SqlitePrefsStore store(File());
    store.Set("BestScore", Int(100));
    ASSERT_TRUE(store.Commit());
    EXPECT_EQ(store.SaveProblem(), "");

    plinkora_test::FullDiskVfs::SetFull(true);
    store.Set("BestScore", Int(4918));
    store.Set("SCORE", Int(4918));
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(store.SaveProblem(), "the disk is full");
    // The log carries SQLite's own message, while SaveProblem gives a shorter wording of the same
    // reason.
    EXPECT_TRUE(
        log_.Has(LogLevel::Error, {File().string(), "cannot save (database or disk is full)"}));
    EXPECT_TRUE(store.unsaved());
    // Frames go on failing quietly: one line for the whole stretch.
    for (int frame = 0; frame < 100; ++frame)
        EXPECT_FALSE(store.Commit());
    // 101 commits have failed by now, the first one and the hundred in the loop, and they share a
    // single error line.
    EXPECT_EQ(log_.Count(LogLevel::Error), 1u);

    plinkora_test::FullDiskVfs::SetFull(false);
    bool saved = false;
    // Within half a second of frames.
    for (int frame = 0; frame < 30 && !saved; ++frame)
        saved = store.Commit();
    EXPECT_TRUE(saved);
    EXPECT_EQ(store.SaveProblem(), "");
    EXPECT_FALSE(store.unsaved());
    EXPECT_TRUE(log_.Has(LogLevel::Info, {"saving again"}));
    const SqlitePrefsStore reader(File(), SqlitePrefsStore::Options::Reader());
    EXPECT_EQ(IntIn(reader, "BestScore"), 4918);
}

TEST_F(StoreRecovery, AWriteThatFailsNamesItsReason) {
    SqlitePrefsStore store(File());
    store.Set("SCORE", Int(1));
    ASSERT_TRUE(store.Commit());
    {
        // A separate connection plants the trigger and is closed again before the store's next
        // commit. The trigger fires on UPDATE, which is why SCORE was committed as a row first.
        platform::SqliteDb db;
        ASSERT_TRUE(db.Open(File().string()));
        ASSERT_TRUE(
            db.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON prefs "
                    "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    }
    store.Set("SCORE", Int(2));
    EXPECT_FALSE(store.Commit());
    EXPECT_TRUE(log_.Has(LogLevel::Error, {"cannot save (refused by the test)"}));
    // Unlike the full disk, this failure has no wording of its own: SQLite's text is passed on
    // after a fixed prefix.
    EXPECT_EQ(store.SaveProblem(), "cannot save: refused by the test");
}

TEST_F(StoreRecovery, AFlushOnAFullDiskLeavesTheLastCommitWhole) {
    {
        SqlitePrefsStore store(File());
        store.Set("BestScore", Int(1531));
        store.Set("SCORE", Int(20));
        ASSERT_TRUE(store.Commit());
        plinkora_test::FullDiskVfs::SetFull(true);
        store.Set("SCORE", Int(30));
        store.Flush();
        EXPECT_TRUE(store.unsaved());
    }
    // Room returns only after the store has been destroyed. Its destructor also met the full disk
    // and could not slip the 30 in late, so 20 is what must be found.
    plinkora_test::FullDiskVfs::SetFull(false);
    const SqlitePrefsStore reopened(File());
    EXPECT_FALSE(reopened.movedAside().has_value());
    EXPECT_EQ(IntIn(reopened, "BestScore"), 1531);
    EXPECT_EQ(IntIn(reopened, "SCORE"), 20);
}

TEST_F(StoreRecovery, ADamagedFileGivesUpWhatTheCallerWantsRescued) {
    {
        SqlitePrefsStore store(File());
        store.Set("BestScore", Int(4918));
        store.Set("Sound", Int(1));
        // The filler rows make the file span more than four pages, so that a whole page of rows
        // can be broken while others stay readable.
        for (int i = 0; i < 400; ++i)
            store.Set("NumberImageSquare_" + std::to_string(i), Int(i % 8));
        ASSERT_TRUE(store.Commit());
    }
    {
        // Checkpointed into the file, then one page in the middle of the rows broken.
        platform::SqliteDb db;
        ASSERT_TRUE(db.Open(File().string()));
        // Recent rows may still sit in the write-ahead log, where damage to the main file would
        // not reach them. The checkpoint moves them over, and leaving WAL mode makes the main file
        // the whole database.
        ASSERT_TRUE(db.Exec("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE"));
    }
    std::string bytes = plinkora_test::ReadFile(File());
    ASSERT_GT(bytes.size(), 4u * 4096);
    // With 4096-byte pages this overwrites bytes 8292 to 10291, inside the third page, which
    // covers 8192 to 12287. The size check above keeps the write within the buffer.
    std::memset(bytes.data() + 2 * 4096 + 100, 0x5a, 2000);
    plinkora_test::WriteFile(File(), bytes);

    SqlitePrefsStore::Options options;
    // Returns true for a key worth keeping. BestScore and Sound pass; the 400 filler keys are
    // refused, so they stay out of the new file even where their rows could be read.
    options.rescue = [](std::string_view key) { return !key.starts_with("NumberImageSquare_"); };
    SqlitePrefsStore store(File(), options);
    ASSERT_TRUE(store.movedAside().has_value());
    EXPECT_TRUE(store.durable());
    EXPECT_EQ(IntIn(store, "BestScore"), 4918);
    EXPECT_EQ(IntIn(store, "Sound"), 1);
    EXPECT_FALSE(store.Find("NumberImageSquare_0"));
    EXPECT_TRUE(log_.Has(LogLevel::Warning, {"damaged", "values rescued"}));
    // The damaged file is kept byte for byte; the rescue reads from it but does not alter it.
    EXPECT_EQ(plinkora_test::ReadFile(*store.movedAside()), bytes);
    // Already on disk in the fresh file, not only in memory.
    const SqlitePrefsStore reader(File(), SqlitePrefsStore::Options::Reader());
    EXPECT_EQ(IntIn(reader, "BestScore"), 4918);
}

TEST_F(StoreRecovery, AnEmptyFileIsDamageAndSaysSo) {
    // SQLite itself takes a zero-length file for a new, empty database without complaint, so the
    // store has to recognise this case on its own.
    plinkora_test::WriteFile(File(), "");
    SqlitePrefsStore store(File());
    ASSERT_TRUE(store.movedAside().has_value());
    EXPECT_TRUE(log_.Has(LogLevel::Warning, {File().string(), "empty file", "moved aside"}));
    EXPECT_TRUE(store.durable());
}

}  // namespace
