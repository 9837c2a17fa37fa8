#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/prefs/PrefsBackend.h"
#include "platform/prefs/PrefsInMemory.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/sqlite/SqliteDb.h"
#include "platform/sqlite/StoreLock.h"

namespace platform {

// The app's preferences on SQLite, one file per board size. Every value is loaded at open and
// read from memory; a write is visible at once and marked dirty. Commit (once per frame)
// writes the dirty keys in one transaction; Flush commits at once with a full sync.
// The file is in WAL mode: a committed frame survives the process being killed.
//
// One store writes a file at a time: it holds "<file>.lock" while it lives, and a second
// one finds the file in use and neither reads nor writes it (a game waits a moment for a
// command's lock). Opening never fails otherwise, and never blocks: what lies at the file's
// path or beside it is looked at before anything is opened. Whatever is not the store's (a
// FIFO, device, folder or link where a file belongs, a -wal written for another file and
// its -shm) is renamed to "<name>.stray-YYYYMMDD-HHMMSS" with a warning, never opened nor
// merged. A file that fails its checks (an empty file, one without the prefs table) is
// renamed to "<file>.corrupt-YYYYMMDD-HHMMSS" (with its -wal and -shm), after the values the
// caller wants rescued were read out of it into the fresh store. A file that may not be read
// is left alone; one that may be read but not written (or sits in a read-only folder) is
// read, and nothing is saved. When no file can be used at all the values live in memory for
// this run, with a warning: nothing on disk is ever overwritten behind the user's back.
//
// Beside the values the file holds two tables of rows, "games" and "events" (schema version
// in PRAGMA user_version); appended rows go to disk in the same transaction as the frame's
// values. A file whose tables are of a newer version has its rows shown and none written.
// Main thread only.
class SqlitePrefsStore final : public PrefsStore {
public:
    struct Options {
        // Reads the file as it is, without the lock, and never writes nor moves it: a
        // reader beside a running game. Why it cannot read is left to the caller's line
        // (SaveProblem), not logged.
        bool readOnly = false;
        // The keys of a damaged file worth carrying into the fresh store; none when unset.
        std::function<bool(std::string_view key)> rescue;
        // A short-lived command rather than a game: a game starting meanwhile waits for it.
        bool command = false;
        // The bytes that may still be written beside the file; the file system's count when
        // unset (a test's full disk has its own).
        std::function<std::optional<std::uintmax_t>()> room;

        static Options Reader() {
            Options options;
            options.readOnly = true;
            return options;
        }
    };

    explicit SqlitePrefsStore(std::filesystem::path path);
    SqlitePrefsStore(std::filesystem::path path, Options options);
    // Commits what is still dirty.
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    // "prefs-N.sqlite": each board size keeps its own store, so saved games never mix.
    static std::string FileName(int boardSize);

    const PrefValue* Find(std::string_view key) const override;
    void Set(std::string_view key, PrefValue value) override;
    bool Delete(std::string_view key) override;
    void Flush() override;
    std::vector<PrefEntry> Entries() const override;
    std::string SaveProblem() const override { return problem_; }
    void AppendGame(const GameRow& row) override;
    const std::vector<GameRow>& Games() const override { return values_.Games(); }
    void AppendEvent(const GameEvent& event) override;
    void ClearEvents() override;
    const std::vector<GameEvent>& Events() const override { return values_.Events(); }

    // The version of the row tables this build writes.
    static constexpr int kRowsVersion = 1;

    // Writes the keys changed since the last commit in one transaction. False when they
    // could not be written (logged once per run of failures); they stay dirty and are tried
    // again, after a checkpoint has made room in the WAL when the disk was full. A disk seen
    // to be full is tried again only once it has more room than at the last try.
    bool Commit() override;

    // False when the store keeps its values in memory only.
    bool durable() const override { return durable_; }
    // Another running instance holds the file.
    bool inUse() const override { return inUse_; }
    // The file's values were read (none to read counts when the file is new).
    bool loaded() const override { return loaded_; }
    std::size_t dirtyCount() const { return dirty_.size(); }
    // Changes this run made that are not in the file.
    bool unsaved() const override {
        return durable_ ? !dirty_.empty() || !pending_.empty() : changed_;
    }
    const std::filesystem::path& path() const { return path_; }
    // The file's path.
    std::string Describe() const override { return path_.string(); }
    // Where a damaged file was moved at open, if one was.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

private:
    enum class Verdict { Ready, Damaged, ReadOnly, Forbidden, Unavailable };
    enum class Sight { Shown, Absent, Refused };

    void Open();
    // Moves out of the way what lies at the file's path or beside it and is not the store's.
    // False when the file cannot be reached or something in its place cannot be moved;
    // when only what lies beside it stays, the file is to be read as it lies (withoutLog_).
    bool ClearTheWay(std::string& why, std::string& problem);
    // Shows the file's values, moving and writing nothing, and leaving out of the reading
    // whatever beside it is not the store's (with a warning).
    Sight Look(const std::string& cause, std::string& why);
    Verdict Precheck(std::string& why) const;
    Verdict TryOpen(std::string& why);
    // Shows the file's values without writing anything, logging the cause of a writer's
    // failure; asItLies reads the file alone, without its log.
    Verdict OpenToRead(const std::string& cause, bool asItLies, std::string& why);
    Verdict Load(PrefsInMemory& into, std::string& why);
    Verdict Classify(std::string& why) const;
    PrefsInMemory Rescue();
    bool PrepareWrites();
    // False when the file's row tables are of a newer version: they are read, never written.
    bool PrepareRows();
    bool PrepareRowWrites();
    // Within the commit's transaction; false only for a failure worth trying again.
    bool MakeRowTables();
    void LoadRows(PrefsInMemory& into);
    bool WriteRow(const std::variant<GameRow, GameEvent, std::monostate>& row);
    bool Pending() const { return !dirty_.empty() || !pending_.empty(); }
    bool WriteOne(const std::string& key);
    bool MarkPage();
    std::optional<std::uintmax_t> Room() const;
    bool WriteDirty();
    bool CommitNow();
    void CloseDb();
    void KeepInMemory(const std::string& why, const std::string& problem);

    std::filesystem::path path_;
    Options options_;
    StoreLock lock_;
    SqliteDb db_;
    SqliteStatement upsert_;
    SqliteStatement erase_;
    SqliteStatement insertGame_;
    SqliteStatement insertEvent_;
    SqliteStatement clearEvents_;
    SqliteStatement markPage_;
    // Rows appended since the last commit, in order; monostate clears the events.
    std::vector<std::variant<GameRow, GameEvent, std::monostate>> pending_;
    bool rowsWritable_ = false;
    bool rowsReady_ = false;
    PrefsInMemory values_;
    std::set<std::string, std::less<>> dirty_;
    std::optional<std::filesystem::path> movedAside_;
    std::string problem_;
    int failureCode_ = 0;
    std::string failure_;
    int skippedCommits_ = 0;
    bool durable_ = false;
    bool inUse_ = false;
    bool loaded_ = false;
    bool changed_ = false;
    bool failing_ = false;
    // The store's mark (see WalCheck), first written by the next commit when markFirst_.
    std::uint32_t mark_ = 0;
    bool markFirst_ = false;
    bool withoutLog_ = false;
    std::optional<std::uintmax_t> roomAtFailure_;
};

}  // namespace platform
