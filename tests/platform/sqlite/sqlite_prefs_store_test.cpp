/*
 * Checks SqlitePrefsStore against real files in a temporary folder: what reaches the file and
 * when, what comes back after reopening, and what happens to files it cannot use. Tests write
 * through one store, let its scope end, then open a second one on the same path and compare
 * entries. Separate SqliteDb connections count rows or plant odd ones behind the store's back. A
 * captured log shows which warnings were given, and the damage cases feed one shared test with
 * differently broken files.
 */
#include "platform/sqlite/SqlitePrefsStore.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "platform/sqlite/SqliteDb.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::LogLevel;
using platform::PrefEntry;
using platform::PrefValue;
using platform::SqliteDb;
using platform::SqlitePrefsStore;

// The in-place type picks the alternative explicitly, so the type under test never depends on an
// implicit conversion.
PrefValue Int(std::int32_t v) {
    return PrefValue(std::in_place_type<std::int32_t>, v);
}
PrefValue Float(float v) {
    return PrefValue(std::in_place_type<float>, v);
}
PrefValue Text(std::string v) {
    return PrefValue(std::in_place_type<std::string>, std::move(v));
}

// The same seed gives the same bytes on every run, so a damaged file can be reproduced and two
// seeds give two files that can be told apart.
std::string Garbage(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xff);
    return bytes;
}

// A store file holding many rows, so that damage to one of its pages is damage to data.
void WriteValidStore(const fs::path& file) {
    // The store is local, so it is closed when this function returns, before the caller reads or
    // alters the raw file.
    SqlitePrefsStore store(file);
    for (int i = 0; i < 400; ++i) {
        // Each value is forty times one letter, so row 27 holds forty b's. The values alone come
        // to 16000 bytes, which spreads the rows over several 4096-byte pages.
        store.Set("NumberImageSquare_" + std::to_string(i), Text(std::string(40, 'a' + i % 26)));
    }
    ASSERT_TRUE(store.Commit());
}

// "prefs-10.sqlite.corrupt-YYYYMMDD-HHMMSS"
bool IsStampedName(const std::string& name) {
    const std::string prefix = "prefs-10.sqlite.corrupt-";
    // The length is checked first, so the loop below can index the stamp without running past the
    // end.
    if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        // The stamp has 15 characters: eight digits, a dash at offset 8, then six digits. Only the
        // shape is checked, so a month of 99 would pass.
        const bool dash = i == prefix.size() + 8;
        // The cast is needed because isdigit is undefined for negative char values.
        if (dash ? name[i] != '-' : !std::isdigit(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    return true;
}

// Counts through a connection of its own, so it sees what is committed to the file and not what a
// store still holds in memory. Gives -1 when the file cannot be opened or the query yields
// nothing, which keeps failure apart from an empty table.
int CountRows(const fs::path& file) {
    SqliteDb db;
    if (!db.Open(file.string())) return -1;
    const std::string n = db.QueryText("SELECT count(*) FROM prefs");
    return n.empty() ? -1 : std::stoi(n);
}

class SqlitePrefsStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return dir_ / "prefs-10.sqlite"; }

    plinkora_test::TempDir dir_;
    plinkora_test::LogCapture log_;
};

TEST_F(SqlitePrefsStoreTest, ValuesSurviveReopenExactly) {
    // Listed in byte order of the keys, capitals before small letters, because Entries is compared
    // as a sequence. The last entry passes explicit lengths, since a plain literal would end at
    // its first zero byte.
    const std::vector<PrefEntry> written = {
        {"", Text("empty key")},
        {"'); DROP TABLE prefs; --", Text("it's \"quoted\"")},
        {"APP_PROMOTION_DATA", Text("[{\"name\":\"Ünïcode ☀\"}]\n\tsecond line")},
        {"BestScore", Int(std::numeric_limits<std::int32_t>::max())},
        {"DELAY_AD", Float(0.1f)},
        {"NumberImageSquare_9_9", Int(-1)},
        {"SPEED_UP", Float(-0.0f)},
        {"big", Float(std::numeric_limits<float>::max())},
        {"inf", Float(std::numeric_limits<float>::infinity())},
        {"low", Int(std::numeric_limits<std::int32_t>::min())},
        {std::string("nul\0inside", 10), Text(std::string("a\0b", 3))},
    };
    {
        SqlitePrefsStore store(File());
        ASSERT_TRUE(store.durable());
        for (const PrefEntry& e : written)
            store.Set(e.key, e.value);
        ASSERT_TRUE(store.Commit());
    }
    SqlitePrefsStore reopened(File());
    EXPECT_EQ(reopened.Entries(), written);
    // -0.0f equals 0.0f, so the comparison above would not notice a lost sign.
    EXPECT_TRUE(std::signbit(std::get<float>(*reopened.Find("SPEED_UP"))));
    EXPECT_EQ(CountRows(File()), static_cast<int>(written.size()));
}

TEST_F(SqlitePrefsStoreTest, NotANumberSurvivesReopen) {
    {
        SqlitePrefsStore store(File());
        // There is no Commit here: the value reaches the file when the store is destroyed at the
        // end of the block.
        store.Set("odd", Float(std::numeric_limits<float>::quiet_NaN()));
    }
    SqlitePrefsStore reopened(File());
    const PrefValue* value = reopened.Find("odd");
    ASSERT_NE(value, nullptr);
    ASSERT_TRUE(std::holds_alternative<float>(*value));
    // NaN is unequal to itself, so comparing whole entries could never succeed; the type and the
    // NaN property are checked separately.
    EXPECT_TRUE(std::isnan(std::get<float>(*value)));
}

TEST_F(SqlitePrefsStoreTest, WritesReachTheFileAtCommitOnly) {
    SqlitePrefsStore store(File());
    store.Set("SCORE", Int(10));
    store.Set("SCORE", Int(12));
    store.Set("GameOver", Int(1));
    // Dirty keys are counted, not calls: three writes to two keys give 2.
    EXPECT_EQ(store.dirtyCount(), 2u);
    // Zero rather than -1: the table already exists in the file, only without rows.
    EXPECT_EQ(CountRows(File()), 0);

    ASSERT_TRUE(store.Commit());
    EXPECT_EQ(store.dirtyCount(), 0u);
    {
        // A reader beside the writer, as `prefs get` beside a running game.
        SqlitePrefsStore other(File(), SqlitePrefsStore::Options::Reader());
        EXPECT_EQ(other.Entries(),
                  (std::vector<PrefEntry>{{"GameOver", Int(1)}, {"SCORE", Int(12)}}));
    }

    EXPECT_TRUE(store.Delete("GameOver"));
    // Delete tells whether the key was there, so the second call gives false even though the first
    // is not committed yet.
    EXPECT_FALSE(store.Delete("GameOver"));
    // The deletion is still pending, so the file keeps both rows until the commit below.
    EXPECT_EQ(CountRows(File()), 2);
    ASSERT_TRUE(store.Commit());
    EXPECT_EQ(CountRows(File()), 1);
}

TEST_F(SqlitePrefsStoreTest, FlushWritesAtOnce) {
    SqlitePrefsStore store(File());
    store.Set("USER_NAME", Text("Ada"));
    store.Flush();
    EXPECT_EQ(store.dirtyCount(), 0u);
    SqlitePrefsStore other(File(), SqlitePrefsStore::Options::Reader());
    EXPECT_EQ(other.Entries(), (std::vector<PrefEntry>{{"USER_NAME", Text("Ada")}}));
}

TEST_F(SqlitePrefsStoreTest, DeleteAndTypeChangeSurviveReopen) {
    {
        SqlitePrefsStore store(File());
        store.Set("numberPiece0", Int(-1));
        store.Set("Sound", Int(1));
        ASSERT_TRUE(store.Commit());
        // The new type and the deletion are left uncommitted; destroying the store has to write
        // both over the rows already saved.
        store.Set("numberPiece0", Text("L"));
        store.Delete("Sound");
    }
    SqlitePrefsStore reopened(File());
    EXPECT_EQ(reopened.Entries(), (std::vector<PrefEntry>{{"numberPiece0", Text("L")}}));
}

TEST_F(SqlitePrefsStoreTest, BoardSizesKeepTheirOwnFiles) {
    EXPECT_EQ(SqlitePrefsStore::FileName(8), "prefs-8.sqlite");
    EXPECT_EQ(SqlitePrefsStore::FileName(10), "prefs-10.sqlite");
}

struct Damage {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*make)(const fs::path& file);
};

const Damage kDamages[] = {
    {"GarbageBytes", [](const fs::path& f) { plinkora_test::WriteFile(f, Garbage(8192, 7)); }},
    {"BrokenHeader",
     [](const fs::path& f) {
         WriteValidStore(f);
         std::string bytes = plinkora_test::ReadFile(f);
         // Overwrites exactly the 16 bytes of SQLite's file signature and leaves the rows behind
         // it intact.
         std::memcpy(bytes.data(), "NotSQLite at all", 16);
         plinkora_test::WriteFile(f, bytes);
     }},
    {"BrokenPage",
     [](const fs::path& f) {
         WriteValidStore(f);
         std::string bytes = plinkora_test::ReadFile(f);
         ASSERT_GT(bytes.size(), 3u * 4096);
         // Replaces bytes 4096 to 8191, the second page. The first page with the file header stays
         // valid, so the damage shows only when the content is read.
         bytes.replace(4096, 4096, Garbage(4096, 11));
         plinkora_test::WriteFile(f, bytes);
     }},
    {"ForeignSchema",
     [](const fs::path& f) {
         SqliteDb db;
         ASSERT_TRUE(db.Open(f.string()));
         // A sound SQLite file whose prefs table has other columns, so it opens without error and
         // only the schema gives it away.
         ASSERT_TRUE(db.Exec("CREATE TABLE prefs(name, number); INSERT INTO prefs VALUES('a', 1)"));
     }},
};

class DamagedStore : public SqlitePrefsStoreTest, public ::testing::WithParamInterface<Damage> {};

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStore, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DamagedStore, IsMovedAsideWithItsBytesAndAFreshStoreStarts) {
    GetParam().make(File());
    // A failed assertion inside the damage function leaves only that function, so the test has to
    // stop itself here.
    if (HasFatalFailure()) return;
    const std::string before = plinkora_test::ReadFile(File());

    {
        SqlitePrefsStore store(File());
        ASSERT_TRUE(store.movedAside().has_value());
        const fs::path moved = *store.movedAside();
        EXPECT_TRUE(IsStampedName(moved.filename().string())) << moved;
        // Compared as a plain condition so that a mismatch does not print thousands of raw bytes.
        EXPECT_TRUE(plinkora_test::ReadFile(moved) == before) << "the moved file changed";
        EXPECT_TRUE(log_.Has(LogLevel::Warning, {File().string(), moved.string()}));

        EXPECT_TRUE(store.durable());
        EXPECT_TRUE(store.Entries().empty());
        store.Set("BestScore", Int(77));
        ASSERT_TRUE(store.Commit());
    }
    SqlitePrefsStore reopened(File());
    // The replacement must itself be a healthy store, or each start would move another file aside.
    EXPECT_FALSE(reopened.movedAside().has_value());
    EXPECT_EQ(reopened.Entries(), (std::vector<PrefEntry>{{"BestScore", Int(77)}}));
}

TEST_F(SqlitePrefsStoreTest, DamagedFilesNeverOverwriteEarlierOnes) {
    const std::string first = Garbage(4096, 1);
    const std::string second = Garbage(4096, 2);
    plinkora_test::WriteFile(File(), first);
    plinkora_test::WriteFile(fs::path(File().string() + "-wal"), "stale wal");
    // The temporary store is gone at the end of this statement, so the path is free for the second
    // damaged file.
    std::optional<fs::path> movedFirst = SqlitePrefsStore(File()).movedAside();
    plinkora_test::WriteFile(File(), second);
    std::optional<fs::path> movedSecond = SqlitePrefsStore(File()).movedAside();

    ASSERT_TRUE(movedFirst && movedSecond);
    // The stamp in the name counts whole seconds, and both moves can fall within the same one; the
    // names have to differ even then.
    EXPECT_NE(*movedFirst, *movedSecond);
    EXPECT_TRUE(plinkora_test::ReadFile(*movedFirst) == first);
    // The write-ahead log travels with its database under the matching name, and does not stay
    // behind to be picked up by the fresh file.
    EXPECT_EQ(plinkora_test::ReadFile(movedFirst->string() + "-wal"), "stale wal");
    EXPECT_TRUE(plinkora_test::ReadFile(*movedSecond) == second);
}

TEST_F(SqlitePrefsStoreTest, UnusableFolderKeepsValuesInMemory) {
    // The parent folder is never created, and SQLite does not create folders, so the open has to
    // fail.
    const fs::path file = dir_ / "missing" / "prefs-10.sqlite";
    SqlitePrefsStore store(file);
    EXPECT_FALSE(store.durable());
    EXPECT_FALSE(store.movedAside().has_value());
    EXPECT_TRUE(log_.Has(LogLevel::Warning, {file.string(), "in memory"}));

    store.Set("SCORE", Int(5));
    EXPECT_EQ(store.Find("SCORE") ? std::get<std::int32_t>(*store.Find("SCORE")) : 0, 5);
    EXPECT_FALSE(store.Commit());
    // Flush has no result to check; it only has to come through without a file to write to.
    store.Flush();
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(SqlitePrefsStoreTest, RowsItCannotReadAreLeftOutAndKept) {
    {
        SqlitePrefsStore store(File());
        store.Set("good", Int(1));
    }
    {
        SqliteDb db;
        ASSERT_TRUE(db.Open(File().string()));
        // One row for each way to be unreadable: 1099511627776 is 2 to the power of 40 and too
        // wide for 32 bits, 'abc' is no integer, 'blob' is no known type, and 'x' is no float.
        ASSERT_TRUE(
            db.Exec("INSERT INTO prefs VALUES('wide', 'int', 1099511627776), "
                    "('word', 'int', 'abc'), ('odd', 'blob', x'00ff'), ('cast', 'float', 'x')"));
    }
    {
        SqlitePrefsStore store(File());
        EXPECT_FALSE(store.movedAside().has_value());
        EXPECT_EQ(store.Entries(), (std::vector<PrefEntry>{{"good", Int(1)}}));
        EXPECT_TRUE(log_.Has(LogLevel::Warning, {"4 unreadable entries"}));
        store.Set("more", Int(2));
    }
    // One good row, four unreadable ones and the new one make 6: saving must not sweep out rows
    // the store could not read.
    EXPECT_EQ(CountRows(File()), 6);
}

}  // namespace
