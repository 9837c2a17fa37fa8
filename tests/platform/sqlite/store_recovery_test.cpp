// What the store does when the world is against it: a second instance on the same file, a
// full disk, a damaged file worth rescuing from, a file it may not touch.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/sqlite/SqliteDb.h"
#include "platform/sqlite/SqlitePrefsStore.h"
#include "platform/sqlite/StoreLock.h"
#include "tests/platform/sqlite/FullDiskVfs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::LogLevel;
using platform::PrefEntry;
using platform::PrefValue;
using platform::SqlitePrefsStore;
using platform::StoreLock;

PrefValue Int(std::int32_t v) {
    return PrefValue(std::in_place_type<std::int32_t>, v);
}

// Gives nothing both for an absent key and for a value of another type, so a comparison with a
// number fails in either case instead of throwing.
std::optional<int> IntIn(const SqlitePrefsStore& store, const char* key) {
    const PrefValue* v = store.Find(key);
    if (!v || !std::holds_alternative<std::int32_t>(*v)) return std::nullopt;
    return std::get<std::int32_t>(*v);
}

class StoreRecovery : public ::testing::Test {
protected:
    // Runs before the test body, so it is in place before a store opens its file.
    void SetUp() override { plinkora_test::FullDiskVfs::Install(); }
    // The full-disk switch is static and outlives the fixture. Without this reset, a test that
    // stops early would leave the disk full for the next one.
    void TearDown() override { plinkora_test::FullDiskVfs::SetFull(false); }

    fs::path File() const { return dir_ / "prefs-10.sqlite"; }

    plinkora_test::TempDir dir_;
    plinkora_test::LogCapture log_;
};

TEST_F(StoreRecovery, ASecondInstanceNeitherReadsNorWritesAndAReaderMayLook) {
    SqlitePrefsStore first(File());
    first.Set("SCORE", Int(10));
    ASSERT_TRUE(first.Commit());
    {
        SqlitePrefsStore second(File());
        // The second store sees the lock held by the first, even within one process. It starts
        // empty instead of showing values it could not keep up to date.
        EXPECT_TRUE(second.inUse());
        EXPECT_FALSE(second.durable());
        EXPECT_TRUE(second.Entries().empty());
        EXPECT_FALSE(second.SaveProblem().empty());
        second.Set("SCORE", Int(99));
        // The 99 stays in the second store's memory; the reader below still finds 10 in the file.
        EXPECT_FALSE(second.Commit());

        const SqlitePrefsStore reader(File(), SqlitePrefsStore::Options::Reader());
        EXPECT_EQ(IntIn(reader, "SCORE"), 10);
    }
    // The first store must go on saving after the other two have come and gone.
    first.Set("SCORE", Int(11));
    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(IntIn(SqlitePrefsStore(File(), SqlitePrefsStore::Options::Reader()), "SCORE"), 11);
}

TEST_F(StoreRecovery, TheLockEndsWithItsProcessWithoutAnyCleanUp) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which runs no destructors, so the store is never closed and
    // only the end of the process can release the lock. Exit code 3 reports that the child had no
    // durable store.
    if (child == 0) {
        SqlitePrefsStore store(File());
        store.Set("SCORE", Int(5));
        store.Commit();
        _exit(store.durable() ? 0 : 3);
    }
    int status = 0;
    // Waiting for the child ensures that its lock is gone before the same file is opened again.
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
    // Two wordings of one failure: a short phrase from SaveProblem, and SQLite's own message in
    // the log.
    EXPECT_EQ(store.SaveProblem(), "the disk is full");
    EXPECT_TRUE(
        log_.Has(LogLevel::Error, {File().string(), "cannot save (database or disk is full)"}));
    EXPECT_TRUE(store.unsaved());
    // Frames go on failing quietly: one line for the whole stretch.
    for (int frame = 0; frame < 100; ++frame)
        EXPECT_FALSE(store.Commit());
    // The first failure and the hundred after it, 101 in all, share a single log line.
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
    // Read through a second store while the first is still open, so the value must be in the file
    // and not just in memory.
    const SqlitePrefsStore reader(File(), SqlitePrefsStore::Options::Reader());
    EXPECT_EQ(IntIn(reader, "BestScore"), 4918);
}

TEST_F(StoreRecovery, ADiskSeenFullIsTriedAgainOnlyOnceItHasMoreRoom) {
    std::uintmax_t room = 0;
    SqlitePrefsStore::Options options;
    // The store asks this function for the free space. It captures room by reference, so the test
    // can change the answer later; room is declared before the store and outlives it.
    options.room = [&room] { return std::optional<std::uintmax_t>(room); };
    SqlitePrefsStore store(File(), options);
    store.Set("BestScore", Int(1));
    ASSERT_TRUE(store.Commit());

    plinkora_test::FullDiskVfs::SetFull(true);
    // Plays the frames from the first number up to but not including the second. Each one sets the
    // score and tries to commit, and every fourth appends an event, so unsaved data keeps growing
    // while the disk is full.
    const auto play = [&store](int from, int to) {
        for (int frame = from; frame < to; ++frame) {
            if (frame % 4 == 0) {
                store.AppendEvent({platform::GameEvent::Kind::Drop, frame, 'L', 1, 2, "LoI", 0, 0,
                                   static_cast<std::uint64_t>(frame)});
            }
            store.Set("SCORE", Int(frame));
            store.Commit();
        }
    };
    play(0, 1);
    // The writes refused during the first attempt are the baseline: the count must stand still for
    // as long as the reported room does not grow enough.
    const int firstTry = plinkora_test::FullDiskVfs::RefusedWrites();
    ASSERT_GT(firstTry, 0);
    // A long stretch of play, a new game within it: not one more try at writing it all.
    play(1, 1500);
    store.AppendGame({1'700'000'000, 1'700'000'600, 10, 1499, 375, 0, 0, false, 0});
    // Drops the events of frames 0 to 1499 while they are still unsaved, so they must not turn up
    // in the file later.
    store.ClearEvents();
    play(1500, 3000);
    // 40960 bytes is more than the 0 reported before, yet still too little to set off another
    // attempt.
    room = 40 << 10;
    play(3000, 3100);
    EXPECT_EQ(plinkora_test::FullDiskVfs::RefusedWrites(), firstTry);
    EXPECT_EQ(store.SaveProblem(), "the disk is full");

    // Room again: within half a second of frames everything is saved.
    room = std::uintmax_t{1} << 30;
    // The reported room and the disk itself are separate switches, and both have to give way
    // before a save can succeed.
    plinkora_test::FullDiskVfs::SetFull(false);
    bool saved = false;
    for (int frame = 0; frame < 30 && !saved; ++frame)
        saved = store.Commit();
    EXPECT_TRUE(saved);
    EXPECT_FALSE(store.unsaved());
    const SqlitePrefsStore reader(File(), SqlitePrefsStore::Options::Reader());
    EXPECT_EQ(IntIn(reader, "SCORE"), 3099);
    // The finished game was added while nothing could be saved, so it must have waited in memory,
    // and be written once only.
    EXPECT_EQ(reader.Games().size(), 1u);
    // The events of the game in progress only: those of the one before went with its clear.
    ASSERT_EQ(reader.Events().size(), 400u);
    // From frame 1500 to 3099 the multiples of four run from 1500 to 3096, and (3096 - 1500) / 4 +
    // 1 gives 400 events.
    EXPECT_EQ(reader.Events().front().at, 1500);
    EXPECT_EQ(reader.Events().back().at, 3096);
}

// Who holds the lock, and who comes to the store meanwhile.
struct LockRace {
    StoreLock::Kind holder;
    bool commandComes;
    // True when the newcomer is expected to wait and get the lock, false when it must report the
    // store as in use.
    bool waits;
};

TEST_F(StoreRecovery, AGameWaitsForACommandsLockAndFindsAGamesInUseAtOnce) {
    // The result depends on the holder alone: a command's lock is waited for and a game's is not,
    // whichever of the two comes.
    const LockRace races[] = {
        {StoreLock::Kind::Command, false, true},
        {StoreLock::Kind::Command, true, true},
        {StoreLock::Kind::Game, false, false},
        {StoreLock::Kind::Game, true, false},
    };
    for (const LockRace& race : races) {
        SCOPED_TRACE(std::string(race.holder == StoreLock::Kind::Game ? "a game" : "a command") +
                     " holds the lock, " + (race.commandComes ? "a command" : "a game") + " comes");
        // Two pipes keep the processes in step: through held the child reports that it has the
        // lock, through done the parent lets it go.
        int held[2];
        int done[2];
        ASSERT_EQ(pipe(held), 0);
        ASSERT_EQ(pipe(done), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StoreLock lock;
            std::string why;
            const char ok =
                lock.Acquire(File().string() + ".lock", race.holder, why) == StoreLock::Result::Held
                    ? 'y'
                    : 'n';
            if (write(held[1], &ok, 1) != 1) _exit(3);
            // A command lets go after a moment; a game only when the test is done.
            if (race.holder == StoreLock::Kind::Command) {
                // The pause has to stay shorter than the time a store waits for a command, or the
                // waiting cases would find the store in use.
                usleep(300'000);
            } else {
                char end = 0;
                // Blocks until the parent writes its byte, so a game's lock is held for the whole
                // of the parent's check.
                if (read(done[0], &end, 1) < 0) _exit(4);
            }
            _exit(0);
        }
        char ok = 0;
        // Blocks until the child has reported, so the store below never opens before the lock is
        // taken.
        ASSERT_EQ(read(held[0], &ok, 1), 1);
        ASSERT_EQ(ok, 'y');

        SqlitePrefsStore::Options options;
        options.command = race.commandComes;
        const auto start = std::chrono::steady_clock::now();
        {
            // The waiting happens inside the constructor, so the time is taken right after it.
            SqlitePrefsStore store(File(), options);
            const auto waited = std::chrono::steady_clock::now() - start;
            EXPECT_EQ(store.inUse(), !race.waits);
            EXPECT_EQ(store.durable(), race.waits);
            // Told at once, not after the wait meant for a command.
            if (!race.waits) {
                EXPECT_LT(waited, StoreLock::kCommandWait / 2);
            }
        }
        const char end = 'x';
        // Sent in all four cases. A command's child never reads it, but the byte fits in the pipe,
        // whose read end is also open here, so the write neither blocks nor fails.
        EXPECT_EQ(write(done[1], &end, 1), 1);
        int status = 0;
        // The child must be gone before the next race, which uses the same lock file.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        for (int fd : {held[0], held[1], done[0], done[1]})
            close(fd);
    }
}

TEST_F(StoreRecovery, AWriteThatFailsNamesItsReason) {
    SqlitePrefsStore store(File());
    store.Set("SCORE", Int(1));
    ASSERT_TRUE(store.Commit());
    {
        platform::SqliteDb db;
        ASSERT_TRUE(db.Open(File().string()));
        // The trigger fires on updates only, which is why SCORE is committed once beforehand: the
        // next save changes an existing row and is refused with this text.
        ASSERT_TRUE(
            db.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON prefs "
                    "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    }
    store.Set("SCORE", Int(2));
    EXPECT_FALSE(store.Commit());
    EXPECT_TRUE(log_.Has(LogLevel::Error, {"cannot save (refused by the test)"}));
    // A reason other than a full disk is passed on in SQLite's words behind a fixed beginning.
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
        // Flush returns no result, so the failure shows in unsaved. The store is then destroyed
        // with the disk still full, and its last attempt to save cannot succeed either.
        EXPECT_TRUE(store.unsaved());
    }
    plinkora_test::FullDiskVfs::SetFull(false);
    const SqlitePrefsStore reopened(File());
    EXPECT_FALSE(reopened.movedAside().has_value());
    EXPECT_EQ(IntIn(reopened, "BestScore"), 1531);
    // The score is 20 from the last commit, not 30: the failed write left neither a partial change
    // nor a file that looks damaged.
    EXPECT_EQ(IntIn(reopened, "SCORE"), 20);
}

TEST_F(StoreRecovery, ADamagedFileGivesUpWhatTheCallerWantsRescued) {
    {
        SqlitePrefsStore store(File());
        store.Set("BestScore", Int(4918));
        store.Set("Sound", Int(1));
        for (int i = 0; i < 400; ++i)
            store.Set("NumberImageSquare_" + std::to_string(i), Int(i % 8));
        ASSERT_TRUE(store.Commit());
    }
    {
        // Checkpointed into the file, then one page in the middle of the rows broken.
        platform::SqliteDb db;
        ASSERT_TRUE(db.Open(File().string()));
        // Moves everything from the write-ahead log into the main file and drops the log;
        // otherwise intact copies of the pages could remain outside the bytes broken below.
        ASSERT_TRUE(db.Exec("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE"));
    }
    std::string bytes = plinkora_test::ReadFile(File());
    ASSERT_GT(bytes.size(), 4u * 4096);
    // Fills bytes 8292 to 10291, which lie within the third page (8192 to 12287). Its first 100
    // bytes are left as they were, and so are the other pages.
    std::memset(bytes.data() + 2 * 4096 + 100, 0x5a, 2000);
    plinkora_test::WriteFile(File(), bytes);

    SqlitePrefsStore::Options options;
    // Returns true for the keys worth rescuing. The 400 filler rows are turned down, and two
    // values are left to save.
    options.rescue = [](std::string_view key) { return !key.starts_with("NumberImageSquare_"); };
    SqlitePrefsStore store(File(), options);
    ASSERT_TRUE(store.movedAside().has_value());
    EXPECT_TRUE(store.durable());
    EXPECT_EQ(IntIn(store, "BestScore"), 4918);
    EXPECT_EQ(IntIn(store, "Sound"), 1);
    // Left out because the filter refuses it, whether or not its row could still be read.
    EXPECT_FALSE(store.Find("NumberImageSquare_0"));
    EXPECT_TRUE(log_.Has(LogLevel::Warning, {"damaged", "values rescued"}));
    // The rescue must only read: the file moved aside still has the very bytes that were damaged
    // above.
    EXPECT_EQ(plinkora_test::ReadFile(*store.movedAside()), bytes);
    // Already on disk in the fresh file, not only in memory.
    const SqlitePrefsStore reader(File(), SqlitePrefsStore::Options::Reader());
    EXPECT_EQ(IntIn(reader, "BestScore"), 4918);
}

TEST_F(StoreRecovery, AStoreBeingMadeReadsAsEmptyAndIsNoDamage) {
    // The moments of a first start: the file made but still empty while its maker holds the
    // lock, then a first page without the table.
    {
        StoreLock maker;
        std::string why;
        // Holding the lock is what marks the empty file as one being made; without a holder, the
        // same file counts as damage, as the last test shows.
        ASSERT_EQ(maker.Acquire(File().string() + ".lock", StoreLock::Kind::Game, why),
                  StoreLock::Result::Held);
        plinkora_test::WriteFile(File(), "");
        const SqlitePrefsStore reader(File(), SqlitePrefsStore::Options::Reader());
        EXPECT_TRUE(reader.loaded()) << reader.SaveProblem();
        EXPECT_TRUE(reader.Entries().empty());
    }
    fs::remove(File());
    {
        platform::SqliteDb db;
        ASSERT_TRUE(db.Open(File().string()));
        // Setting the journal mode on a new database writes its first page and no table. The size
        // check below confirms that exactly one page of 4096 bytes is there.
        ASSERT_TRUE(db.Exec("PRAGMA journal_mode=WAL"));
    }
    ASSERT_EQ(fs::file_size(File()), 4096u);
    const SqlitePrefsStore reader(File(), SqlitePrefsStore::Options::Reader());
    EXPECT_TRUE(reader.loaded()) << reader.SaveProblem();
    // A writing store has to accept the same file, add what is missing and carry on, without
    // moving it aside or logging a warning.
    SqlitePrefsStore store(File());
    EXPECT_TRUE(store.durable());
    EXPECT_FALSE(store.movedAside().has_value());
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
    store.Set("SCORE", Int(3));
    EXPECT_TRUE(store.Commit());
}

TEST_F(StoreRecovery, AnEmptyFileIsDamageAndSaysSo) {
    plinkora_test::WriteFile(File(), "");
    // Nobody holds the lock here, so no maker can be at work on the file. The store moves it
    // aside, names the reason in the log and starts a fresh one that can save.
    SqlitePrefsStore store(File());
    ASSERT_TRUE(store.movedAside().has_value());
    EXPECT_TRUE(log_.Has(LogLevel::Warning, {File().string(), "empty file", "moved aside"}));
    EXPECT_TRUE(store.durable());
}

}  // namespace
