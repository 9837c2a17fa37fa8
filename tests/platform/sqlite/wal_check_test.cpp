// A write-ahead log beside a store: its own is merged (the last commits of a killed game
// survive), one written for another file never is.
#include "platform/sqlite/WalCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/sqlite/SqliteDb.h"
#include "platform/sqlite/SqlitePrefsStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::LogLevel;
using platform::PrefValue;
using platform::SqliteDb;
using platform::SqlitePrefsStore;
using platform::WalCheck;
using Verdict = platform::WalCheck::Verdict;

PrefValue Int(std::int32_t v) {
    return PrefValue(std::in_place_type<std::int32_t>, v);
}

// A missing key and a value of another kind both give nullopt, so comparing with a number fails
// the test instead of throwing from std::get.
std::optional<int> IntIn(const SqlitePrefsStore& store, const char* key) {
    const PrefValue* v = store.Find(key);
    if (!v || !std::holds_alternative<std::int32_t>(*v)) return std::nullopt;
    return std::get<std::int32_t>(*v);
}

// The suffix goes after the whole file name and replaces no extension: prefs-10.sqlite becomes
// prefs-10.sqlite-wal, the name SQLite looks for beside the store.
fs::path With(const fs::path& p, const char* suffix) {
    return fs::path(p.string() + suffix);
}

// The store's file, log and index as a killed game leaves them: copied while it still has
// them open, after its commits.
void CopyLive(const fs::path& from, const fs::path& to) {
    // Files that are not there are skipped. copy_file without options fails when its target
    // exists, so the place copied to must hold none of the three.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (fs::exists(With(from, suffix))) fs::copy_file(With(from, suffix), With(to, suffix));
    }
}

// A store with best as its best score, as a game killed after its last commit leaves it.
void KilledGame(const fs::path& file, int best, const fs::path& scratch) {
    // The live store has the same file name in the scratch folder. It stays open until this
    // function returns, after CopyLive: closing it first would fold the log into the store, and
    // there would be no log left to copy.
    const fs::path live = scratch / file.filename();
    SqlitePrefsStore store(live);
    // Two commits with different values tell a full merge from a partial one: for 2822 the first
    // writes 2821, so a reader that misses the last commit gets a wrong score.
    store.Set("BestScore", Int(best - 1));
    ASSERT_TRUE(store.Commit());
    store.Set("BestScore", Int(best));
    ASSERT_TRUE(store.Commit());
    // SQLite's log header is 32 bytes. Only a longer file can hold frames, and without them the
    // tests built on this would merge nothing.
    ASSERT_TRUE(fs::file_size(With(live, "-wal")) > 32);
    CopyLive(live, file);
}

// A store as a build from before the marks wrote it, left with a log by a killed run.
void UnmarkedStoreWithItsLog(const fs::path& file, int best, int pageSize = 4096) {
    // Goes through SqliteDb directly, not SqlitePrefsStore, so nothing here writes a mark into the
    // file.
    SqliteDb db;
    ASSERT_TRUE(db.Open(file.string()));
    // Needed because db closes at the end of this function, and SQLite by default folds in and
    // deletes the log when the last connection closes.
    db.KeepWalOnClose(true);
    // Has to run before the switch to WAL and before the first table: SQLite does not change the
    // page size of a database that is in WAL mode.
    const std::string size = "PRAGMA page_size = " + std::to_string(pageSize);
    ASSERT_TRUE(db.Exec(size.c_str()));
    ASSERT_TRUE(
        db.Exec("PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
                "kind TEXT NOT NULL, value) WITHOUT ROWID"));
    const std::string insert =
        "INSERT INTO prefs VALUES('BestScore', 'int', " + std::to_string(best) + ")";
    ASSERT_TRUE(db.Exec(insert.c_str()));
}

// The path helpers are public because the lambdas in kCases call them from outside the class,
// through a WalCheckTest reference.
class WalCheckTest : public ::testing::Test {
public:
    fs::path Store() const { return dir_ / "prefs-10.sqlite"; }
    fs::path Wal() const { return With(Store(), "-wal"); }
    // Another store's files, in a folder of their own.
    fs::path Other() {
        // The folder differs but the file name is the same as Store()'s, so a log copied across
        // fits by name and only its content can give it away.
        fs::create_directories(dir_ / "other");
        return dir_ / "other" / "prefs-10.sqlite";
    }
    fs::path Scratch(const char* name) {
        fs::create_directories(dir_ / name);
        return dir_ / name;
    }

protected:
    plinkora_test::TempDir dir_;
    plinkora_test::LogCapture log_;
};

// One arrangement of files and the judgement it must get. make lays the files down, and why is a
// fragment to be found anywhere in the reason given, not the whole message.
struct Case {
    const char* name;
    std::function<void(WalCheckTest&)> make;
    Verdict verdict;
    const char* why;
};

// Belongs is also the verdict where there is nothing to replay: no log, a bare header, or a first
// frame that fails its checksum. Stray is for logs that could bring in foreign data and for things
// that are not a plain file of bearable size.
const Case kCases[] = {
    {"NoLog",
     [](WalCheckTest& t) {
         KilledGame(t.Store(), 10, t.Scratch("a"));
         fs::remove(t.Wal());
     },
     Verdict::Belongs, ""},
    {"ItsOwnLog", [](WalCheckTest& t) { KilledGame(t.Store(), 2822, t.Scratch("a")); },
     Verdict::Belongs, ""},
    {"TheLogOfAStoreFromBeforeTheMarks",
     [](WalCheckTest& t) { UnmarkedStoreWithItsLog(t.Store(), 2822); }, Verdict::Belongs, ""},
    {"AnotherStoresLog",
     [](WalCheckTest& t) {
         // The two games need separate scratch folders. Their file names are equal, so in one
         // folder the second call would reopen the first store and both logs would come from the
         // same store.
         KilledGame(t.Store(), 2822, t.Scratch("a"));
         // The store's own log has to go first, as copy_file below fails on an existing target.
         fs::remove(t.Wal());
         KilledGame(t.Other(), 6744, t.Scratch("b"));
         fs::copy_file(With(t.Other(), "-wal"), t.Wal());
     },
     Verdict::Stray, "mark of another store"},
    {"ALogBesideNoStore",
     [](WalCheckTest& t) {
         KilledGame(t.Other(), 6744, t.Scratch("b"));
         fs::copy_file(With(t.Other(), "-wal"), t.Wal());
     },
     Verdict::Stray, "empty"},
    {"ALogBesideAnEmptyStore",
     [](WalCheckTest& t) {
         KilledGame(t.Other(), 6744, t.Scratch("b"));
         fs::copy_file(With(t.Other(), "-wal"), t.Wal());
         plinkora_test::WriteFile(t.Store(), "");
     },
     Verdict::Stray, "empty"},
    {"AnUnmarkedLogBesideAMarkedStore",
     [](WalCheckTest& t) {
         KilledGame(t.Store(), 2822, t.Scratch("a"));
         fs::remove(t.Wal());
         UnmarkedStoreWithItsLog(t.Other(), 6744);
         fs::copy_file(With(t.Other(), "-wal"), t.Wal());
     },
     Verdict::Stray, "without the store's mark"},
    {"ALogOfAnotherPageSize",
     [](WalCheckTest& t) {
         // Neither store has a mark here, so the marks cannot decide: only the page size, 4096
         // against 1024, tells the logs apart.
         UnmarkedStoreWithItsLog(t.Store(), 2822);
         fs::remove(t.Wal());
         UnmarkedStoreWithItsLog(t.Other(), 6744, 1024);
         fs::copy_file(With(t.Other(), "-wal"), t.Wal());
     },
     Verdict::Stray, "size"},
    {"AHeaderOnly",
     [](WalCheckTest& t) {
         KilledGame(t.Store(), 2822, t.Scratch("a"));
         KilledGame(t.Other(), 6744, t.Scratch("b"));
         // The first 32 bytes are the log's header alone. It comes from another store, but no
         // frame follows that could be merged.
         plinkora_test::WriteFile(t.Wal(),
                                  plinkora_test::ReadFile(With(t.Other(), "-wal")).substr(0, 32));
     },
     Verdict::Belongs, ""},
    {"AnotherStoresLogBrokenInItsFirstFrame",
     [](WalCheckTest& t) {
         KilledGame(t.Store(), 2822, t.Scratch("a"));
         KilledGame(t.Other(), 6744, t.Scratch("b"));
         // The byte changed below is number 156: past the 32-byte log header and the 24-byte frame
         // header, 100 bytes into the first page. Both headers stay as they were, and only the
         // page no longer matches its checksum.
         std::string log = plinkora_test::ReadFile(With(t.Other(), "-wal"));
         // A broken checksum in the first frame: SQLite replays nothing of it either.
         log[32 + 24 + 100] ^= 0x55;
         plinkora_test::WriteFile(t.Wal(), log);
     },
     Verdict::Belongs, ""},
    {"ALogLargerThanAnyStoresLog",
     [](WalCheckTest& t) {
         KilledGame(t.Store(), 2822, t.Scratch("a"));
         // Up to its old end this is still the store's own log, so its size alone must condemn it.
         fs::resize_file(t.Wal(), WalCheck::kLargest + 1);
     },
     Verdict::Stray, "larger"},
    {"ALink",
     [](WalCheckTest& t) {
         KilledGame(t.Store(), 2822, t.Scratch("a"));
         // The link leads to the store's own log, so the content would pass: it is the link itself
         // that is refused.
         fs::rename(t.Wal(), t.Scratch("a") / "elsewhere-wal");
         fs::create_symlink(t.Scratch("a") / "elsewhere-wal", t.Wal());
     },
     Verdict::Stray, "link"},
    {"AFolder",
     [](WalCheckTest& t) {
         KilledGame(t.Store(), 2822, t.Scratch("a"));
         fs::remove(t.Wal());
         fs::create_directory(t.Wal());
     },
     Verdict::Stray, "not a regular file"},
};

class JudgedLog : public WalCheckTest, public ::testing::WithParamInterface<Case> {};

INSTANTIATE_TEST_SUITE_P(Kinds, JudgedLog, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(JudgedLog, IsTheStoresOwnOrStray) {
    GetParam().make(*this);
    // An ASSERT inside make leaves only the helper it stands in. Without this check Judge would
    // run on half-made files and report a misleading second failure.
    if (HasFatalFailure()) return;
    // Judge gets the bare files with no store opened on them first, since opening one could merge
    // the log or move it aside.
    const WalCheck::Result result = WalCheck::Judge(Store(), Wal());
    EXPECT_EQ(result.verdict, GetParam().verdict) << result.why;
    EXPECT_NE(result.why.find(GetParam().why), std::string::npos) << result.why;
}

TEST_F(WalCheckTest, AKilledGamesLastCommitsAreMergedAtTheNextStart) {
    KilledGame(Store(), 2822, Scratch("a"));
    const SqlitePrefsStore store(Store());
    EXPECT_EQ(IntIn(store, "BestScore"), 2822);
    // Nothing moved aside and no warning: merging the store's own log is the ordinary course, not
    // a repair.
    EXPECT_FALSE(store.movedAside().has_value());
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
}

TEST_F(WalCheckTest, AStoreFromBeforeTheMarksMergesItsLogAndIsMarkedFromThenOn) {
    UnmarkedStoreWithItsLog(Store(), 2822);
    {
        // The inner scope closes the store before its file is read below. Until then the commit
        // may lie only in the log, not in the main file.
        SqlitePrefsStore store(Store());
        EXPECT_EQ(IntIn(store, "BestScore"), 2822);
        store.Set("SCORE", Int(5));
        ASSERT_TRUE(store.Commit());
    }
    // In SQLite's file header the four bytes at offset 68 are the application ID, zero unless
    // someone sets it. Anything but zeros shows that the store was marked.
    EXPECT_NE(plinkora_test::ReadFile(Store()).substr(68, 4), std::string(4, '\0'));
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
}

TEST_F(WalCheckTest, AnotherStoresLogIsMovedAsideWithItsIndexAndNeverMerged) {
    KilledGame(Store(), 2822, Scratch("a"));
    {
        // Opened and closed: its own log is folded in and gone.
        const SqlitePrefsStore store(Store());
    }
    ASSERT_FALSE(fs::exists(Wal()));
    KilledGame(Other(), 6744, Scratch("b"));
    const std::string foreign = plinkora_test::ReadFile(With(Other(), "-wal"));
    fs::copy_file(With(Other(), "-wal"), Wal());
    // The foreign index comes along too, so the test can see that it leaves together with its log.
    fs::copy_file(With(Other(), "-shm"), With(Store(), "-shm"));

    // A reader beside it moves nothing and reads the store as it lies.
    {
        // The reader has to come before the writing store, which moves the log away. It finds 2822
        // in the main file, where the open and close above folded it, and not the foreign 6744.
        const SqlitePrefsStore reader(Store(), SqlitePrefsStore::Options::Reader());
        EXPECT_EQ(IntIn(reader, "BestScore"), 2822);
        EXPECT_TRUE(log_.Has(LogLevel::Warning, {Store().string(), "-wal is not its own"}));
        EXPECT_EQ(plinkora_test::ReadFile(Wal()), foreign);
    }
    SqlitePrefsStore store(Store());
    EXPECT_EQ(IntIn(store, "BestScore"), 2822);
    EXPECT_TRUE(store.durable());
    EXPECT_TRUE(log_.Has(LogLevel::Warning, {Wal().string(), "mark of another store", "moved aside",
                                             "-shm", "not merged"}));
    std::vector<fs::path> strays;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        if (entry.path().filename().string().find(".stray-") != std::string::npos) {
            strays.push_back(entry.path());
        }
    }
    // Exactly two: the log and its index.
    ASSERT_EQ(strays.size(), 2u);
    // directory_iterator gives no fixed order, so the log is picked out by its name.
    const fs::path movedLog =
        strays[0].string().find("-wal.") != std::string::npos ? strays[0] : strays[1];
    EXPECT_EQ(plinkora_test::ReadFile(movedLog), foreign);
    // With the foreign log out of the way the store must still be able to commit.
    store.Set("SCORE", Int(1));
    EXPECT_TRUE(store.Commit());
}

}  // namespace
