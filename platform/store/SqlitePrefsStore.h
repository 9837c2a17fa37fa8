#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/PrefsBackend.h"
#include "platform/PrefsInMemory.h"
#include "platform/store/SqliteDb.h"

namespace platform {

// The app's preferences on SQLite, one file per board size. Every value is loaded at open and
// read from memory; a write is visible at once and marked dirty. Commit (once per frame)
// writes the dirty keys in one transaction; Flush commits at once with a full sync.
// The file is in WAL mode: a committed frame survives the process being killed.
//
// Opening never fails. A file that cannot be opened or fails its checks is renamed to
// "<file>.corrupt-YYYYMMDD-HHMMSS" (with its -wal and -shm), a warning is logged, and a fresh
// store starts. When no file can be used at all (a missing folder, a file in use, a damaged
// file that cannot be moved), the values live in memory for this run, with a warning:
// nothing on disk is ever overwritten behind the user's back. Main thread only.
class SqlitePrefsStore final : public PrefsBackend {
public:
    explicit SqlitePrefsStore(std::filesystem::path path);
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

    // Writes the keys changed since the last commit in one transaction. False when they
    // could not be written (logged once per run of failures); they stay dirty for the next.
    bool Commit();

    // False when the store keeps its values in memory only.
    bool durable() const { return durable_; }
    std::size_t dirtyCount() const { return dirty_.size(); }
    const std::filesystem::path& path() const { return path_; }
    // Where a damaged file was moved at open, if one was.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

private:
    enum class Verdict { Ready, Damaged, Unavailable };

    Verdict TryOpen(std::string& why);
    Verdict Load(PrefsInMemory& into, std::string& why);
    Verdict Classify(std::string& why) const;
    bool PrepareWrites();
    bool WriteOne(const std::string& key);
    void CloseDb();

    std::filesystem::path path_;
    SqliteDb db_;
    SqliteStatement upsert_;
    SqliteStatement erase_;
    PrefsInMemory values_;
    std::set<std::string, std::less<>> dirty_;
    std::optional<std::filesystem::path> movedAside_;
    bool durable_ = false;
    bool failing_ = false;
};

}  // namespace platform
