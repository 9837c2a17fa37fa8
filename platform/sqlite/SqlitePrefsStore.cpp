#include "platform/sqlite/SqlitePrefsStore.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>
#include <system_error>
#include <utility>

#include "platform/i18n/Translations.h"
#include "platform/prefs/Prefs.h"
#include "platform/sqlite/StoreEntry.h"
#include "platform/sqlite/WalCheck.h"
#include "platform/system/Log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// A second process (the prefs command beside a running game) holds locks only briefly.
constexpr int kBusyTimeoutMs = 1000;
// Commits skipped between two attempts while saving fails: half a second of frames.
constexpr int kRetryEvery = 30;
// A disk with less room than this after a failed commit counts as full; once full, a try
// waits for this much more room than the last one had.
constexpr std::uintmax_t kNearlyFull = std::uintmax_t{1} << 20;
constexpr std::uintmax_t kMoreRoom = std::uintmax_t{64} << 10;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kCountPrefsTables =
    "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'";
constexpr const char* kCountSchema = "SELECT count(*) FROM sqlite_schema";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";

constexpr const char* kGamesSchema =
    "CREATE TABLE IF NOT EXISTS games(id INTEGER PRIMARY KEY, size INTEGER NOT NULL, "
    "started INTEGER NOT NULL, ended INTEGER NOT NULL, score INTEGER NOT NULL, "
    "drops INTEGER NOT NULL, lines INTEGER NOT NULL, items INTEGER NOT NULL, "
    "continued INTEGER NOT NULL, hints INTEGER NOT NULL)";
constexpr const char* kEventsSchema =
    "CREATE TABLE IF NOT EXISTS events(seq INTEGER PRIMARY KEY, kind INTEGER NOT NULL, "
    "at INTEGER NOT NULL, piece TEXT NOT NULL, row INTEGER NOT NULL, col INTEGER NOT NULL, "
    "tray TEXT NOT NULL, lines INTEGER NOT NULL, high INTEGER NOT NULL, low INTEGER NOT NULL)";
constexpr const char* kInsertGame =
    "INSERT INTO games(size, started, ended, score, drops, lines, items, continued, hints) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
constexpr const char* kInsertEvent =
    "INSERT INTO events(kind, at, piece, row, col, tray, lines, high, low) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
constexpr const char* kClearEvents = "DELETE FROM events";
constexpr const char* kSelectGames =
    "SELECT size, started, ended, score, drops, lines, items, continued, hints FROM games "
    "ORDER BY id";
constexpr const char* kSelectEvents =
    "SELECT kind, at, piece, row, col, tray, lines, high, low FROM events ORDER BY seq";

std::int32_t Int32At(const SqliteStatement& rows, int column) {
    const std::int64_t value = rows.IntAt(column);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

fs::path WithSuffix(const fs::path& p, const std::string& suffix) {
    return fs::path(p.string() + suffix);
}

// The files SQLite keeps beside a store: its write-ahead log and index, and the rollback
// journal of a store that could not be put in WAL mode.
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

// A time-stamped name beside file that neither it nor any of its companions has yet.
fs::path AsideName(const fs::path& file, const std::string& tag) {
    const std::string base = file.string() + "." + tag + "-" + Stamp();
    fs::path target(base);
    const auto taken = [](const fs::path& p) {
        return Exists(p) || std::any_of(kCompanions.begin(), kCompanions.end(),
                                        [&](const char* c) { return Exists(WithSuffix(p, c)); });
    };
    for (int n = 2; taken(target); ++n)
        target = base + "-" + std::to_string(n);
    return target;
}

// Renames the file and its companions to one time-stamped name no file has yet.
std::optional<fs::path> MoveAside(const fs::path& file) {
    const fs::path target = AsideName(file, "corrupt");
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        Log::Error("Prefs store " + file.string() + " cannot be moved aside: " + ec.message());
        return std::nullopt;
    }
    for (const char* companion : kCompanions) {
        const fs::path from = WithSuffix(file, companion);
        if (!Exists(from)) continue;
        fs::rename(from, WithSuffix(target, companion), ec);
        if (ec) {
            Log::Warning("Prefs store " + from.string() +
                         " cannot be moved aside: " + ec.message());
        }
    }
    return target;
}

// Renames one entry that is not the store's (whatever it is: a rename neither opens it nor
// follows it) to a time-stamped name beside it, with the one beside it that goes with it;
// the warning says what and why.
bool MoveStray(const fs::path& entry, const std::string& why, const std::string& outcome,
               const std::optional<fs::path>& partner = std::nullopt) {
    const fs::path target = AsideName(entry, "stray");
    std::error_code ec;
    fs::rename(entry, target, ec);
    if (ec) {
        Log::Warning("Prefs store: " + entry.string() + " is not the store's (" + why +
                     ") and cannot be moved aside: " + ec.message());
        return false;
    }
    std::string also;
    if (partner && Exists(*partner)) {
        const fs::path partnerTarget = AsideName(*partner, "stray");
        fs::rename(*partner, partnerTarget, ec);
        also = ec ? "; " + partner->string() + " cannot be moved aside: " + ec.message()
                  : ", " + partner->filename().string() + " to " + partnerTarget.string();
    }
    Log::Warning("Prefs store: " + entry.string() + " is not the store's (" + why +
                 "); moved aside to " + target.string() + also + ", " + outcome);
    return !ec;
}

fs::path Folder(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The bytes this process may still write in folder; nothing when that cannot be told.
std::optional<std::uintmax_t> FreeSpaceIn(const fs::path& folder) {
    struct statvfs space {};
    if (::statvfs(folder.c_str(), &space) != 0) return std::nullopt;
    // The blocks a file system keeps back are root's to fill.
    const auto blocks = ::geteuid() == 0 ? space.f_bfree : space.f_bavail;
    return static_cast<std::uintmax_t>(blocks) * space.f_frsize;
}

// The store's own mark, an application id no other store is likely to have.
std::uint32_t NewMark() {
    std::random_device source;
    return std::uniform_int_distribution<std::uint32_t>(1, 0x7fffffff)(source);
}

// Sets the mark again: page 1 then goes into every commit's log, carrying it (see WalCheck).
std::string MarkSql(std::uint32_t mark) {
    return "PRAGMA application_id = " + std::to_string(static_cast<std::int32_t>(mark));
}

// One stored row as a value; nothing when the row is not one this store writes.
std::optional<PrefValue> Decode(std::string_view kind, const SqliteStatement& row) {
    using Col = SqliteStatement::ColumnType;
    const Col type = row.TypeAt(2);
    if (kind == "int" && type == Col::Integer) {
        const std::int64_t v = row.IntAt(2);
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return std::optional<PrefValue>(std::in_place, std::in_place_type<std::int32_t>,
                                        static_cast<std::int32_t>(v));
    }
    if (kind == "float") {
        // SQLite keeps a NaN as NULL.
        if (type == Col::Null) {
            return std::optional<PrefValue>(std::in_place, std::in_place_type<float>,
                                            std::numeric_limits<float>::quiet_NaN());
        }
        if (type == Col::Float || type == Col::Integer) {
            return std::optional<PrefValue>(std::in_place, std::in_place_type<float>,
                                            static_cast<float>(row.DoubleAt(2)));
        }
        return std::nullopt;
    }
    if (kind == "string" && type == Col::Text) {
        return std::optional<PrefValue>(std::in_place, std::in_place_type<std::string>,
                                        row.TextAt(2));
    }
    return std::nullopt;
}

}  // namespace

std::string SqlitePrefsStore::FileName(int boardSize) {
    return "prefs-" + std::to_string(boardSize) + ".sqlite";
}

SqlitePrefsStore::SqlitePrefsStore(fs::path path) : SqlitePrefsStore(std::move(path), Options{}) {}

SqlitePrefsStore::SqlitePrefsStore(fs::path path, Options options)
    : path_(std::move(path)), options_(std::move(options)) {
    std::string why;
    if (options_.readOnly) {
        // A reader's caller says in its own line why the store cannot be read.
        switch (Look("", why)) {
            case Sight::Shown:
                return;
            case Sight::Absent:
                loaded_ = true;
                return;
            case Sight::Refused:
                problem_ = why;
                return;
        }
    }
    const fs::path lockFile = WithSuffix(path_, ".lock");
    const StoreLock::Kind kind =
        options_.command ? StoreLock::Kind::Command : StoreLock::Kind::Game;
    StoreLock::Result result = lock_.Acquire(lockFile, kind, why);
    // Only the store makes its lock file: whatever else lies there is moved out of the way.
    if (result == StoreLock::Result::NotAFile &&
        MoveStray(lockFile, "it is " + why + ", not a regular file", "not used")) {
        result = lock_.Acquire(lockFile, kind, why);
    }
    switch (result) {
        case StoreLock::Result::Held:
            Open();
            return;
        case StoreLock::Result::InUse:
            inUse_ = true;
            problem_ = N_("another plinkora is using this store");
            Log::Info("Prefs store " + path_.string() + " is in use by another running instance");
            return;
        case StoreLock::Result::Unavailable:
        case StoreLock::Result::NotAFile:
            // Without the lock nothing is written, but the saved values are still shown.
            switch (Look("cannot be locked: " + why, why)) {
                case Sight::Shown:
                    return;
                case Sight::Absent:
                    KeepInMemory("cannot be locked: " + why, N_("the store cannot be read"));
                    return;
                case Sight::Refused:
                    KeepInMemory(why, N_("the store cannot be read"));
                    return;
            }
    }
}

SqlitePrefsStore::Sight SqlitePrefsStore::Look(const std::string& cause, std::string& why) {
    const StoreEntry entry = StoreEntry::At(path_);
    if (entry.absent()) return Sight::Absent;
    if (entry.kind() == StoreEntry::Kind::Unreachable) {
        why = StoreEntry::Blocker(path_);
        return Sight::Refused;
    }
    if (entry.foreign()) {
        why = "it is " + entry.Describe() + ", not a regular file";
        return Sight::Refused;
    }
    if (::access(path_.c_str(), R_OK) != 0) {
        why = std::string("no permission to read the store: ") + std::strerror(errno);
        return Sight::Refused;
    }
    if (entry.size() == 0) {
        // Empty while another holds the lock is a store being made, with no values yet.
        if (StoreLock::Taken(WithSuffix(path_, ".lock"))) return Sight::Absent;
        why = "it is damaged (empty file)";
        return Sight::Refused;
    }
    // Nothing is moved here: a companion that is not the store's is left out of the reading.
    std::string without;
    for (const char* companion : kCompanions) {
        const StoreEntry beside = StoreEntry::At(WithSuffix(path_, companion));
        if (beside.foreign()) {
            without = std::string("its ") + companion + " is " + beside.Describe() +
                      ", not a regular file";
            break;
        }
    }
    if (without.empty()) {
        const WalCheck::Result wal = WalCheck::Judge(path_, WithSuffix(path_, "-wal"));
        if (wal.verdict == WalCheck::Verdict::Unreadable) {
            why = "cannot read its -wal: " + wal.why;
            return Sight::Refused;
        }
        if (wal.verdict == WalCheck::Verdict::Stray)
            without = "its -wal is not its own: " + wal.why;
    }
    switch (OpenToRead(cause, !without.empty(), why)) {
        case Verdict::Ready:
            break;
        case Verdict::Damaged:
            why = "it is damaged (" + why + ")";
            return Sight::Refused;
        default:
            return Sight::Refused;
    }
    if (!without.empty()) {
        Log::Warning("Prefs store " + path_.string() + ": " + without +
                     "; read as the file lies, without it");
    }
    return Sight::Shown;
}

bool SqlitePrefsStore::ClearTheWay(std::string& why, std::string& problem) {
    const StoreEntry entry = StoreEntry::At(path_);
    if (entry.kind() == StoreEntry::Kind::Unreachable) {
        why = StoreEntry::Blocker(path_);
        problem = entry.error() == EACCES ? "no permission to use the store"
                                          : "the store cannot be opened";
        return false;
    }
    if (entry.foreign()) {
        why = "it is " + entry.Describe() + ", not a regular file";
        problem = N_("the store cannot be opened");
        if (!MoveStray(path_, why, "not used")) return false;
    }
    bool cleared = true;
    for (const char* companion : kCompanions) {
        const fs::path beside = WithSuffix(path_, companion);
        const StoreEntry found = StoreEntry::At(beside);
        if (found.foreign()) {
            cleared &=
                MoveStray(beside, "it is " + found.Describe() + ", not a regular file", "not used");
        }
    }
    // An empty store is damage, moved aside later with whatever log lies beside it.
    if (!(entry.regular() && entry.size() == 0)) {
        const fs::path wal = WithSuffix(path_, "-wal");
        const WalCheck::Result judged = WalCheck::Judge(path_, wal);
        if (judged.verdict == WalCheck::Verdict::Stray) {
            cleared &=
                MoveStray(wal, judged.why, "its pages not merged", WithSuffix(path_, "-shm"));
        }
    }
    if (!cleared) {
        // Never merged, never written over: the file is only read, as it lies.
        withoutLog_ = true;
        why = "what lies beside it is not the store's and cannot be moved aside";
    }
    return true;
}

void SqlitePrefsStore::Open() {
    std::string why;
    std::string problem;
    if (!ClearTheWay(why, problem)) {
        KeepInMemory(why, problem);
        return;
    }
    if (withoutLog_) {
        const std::string cause = why;
        if (OpenToRead(cause, true, why) != Verdict::Ready) {
            KeepInMemory(why, N_("the store cannot be opened"));
        }
        return;
    }
    Verdict verdict = Precheck(why);
    if (verdict == Verdict::Ready) verdict = TryOpen(why);
    if (verdict == Verdict::Damaged) {
        PrefsInMemory rescued = Rescue();
        CloseDb();
        movedAside_ = MoveAside(path_);
        if (!movedAside_) {
            KeepInMemory(why, N_("the damaged store cannot be moved aside"));
            return;
        }
        Log::Warning("Prefs store " + path_.string() + " is damaged (" + why +
                     "); moved aside to " + movedAside_->string() + ", starting afresh" +
                     (rescued.size() > 0
                          ? " with " + std::to_string(rescued.size()) + " values rescued from it"
                          : std::string()));
        verdict = TryOpen(why);
        if (verdict == Verdict::Ready) {
            durable_ = true;
            for (PrefEntry& entry : rescued.Entries())
                Set(entry.key, std::move(entry.value));
            CommitNow();
            return;
        }
    }
    switch (verdict) {
        case Verdict::Ready:
            durable_ = true;
            return;
        case Verdict::Forbidden:
            // Not damage: the file is the player's and stays exactly where it is.
            KeepInMemory("no permission to read it: " + why, N_("no permission to use the store"));
            return;
        case Verdict::ReadOnly:
        case Verdict::Unavailable:
        case Verdict::Damaged: {
            const std::optional<std::uintmax_t> room = Room();
            const bool full = db_.ErrorCode() == SQLITE_FULL || (room && *room == 0);
            CloseDb();
            const std::string cause = full ? "the disk is full: " + why : why;
            if (Exists(path_) && OpenToRead(cause, false, why) == Verdict::Ready) {
                if (full) problem_ = N_("the disk is full");
                return;
            }
            KeepInMemory(why, N_("the store cannot be opened"));
            return;
        }
    }
}

void SqlitePrefsStore::KeepInMemory(const std::string& why, const std::string& problem) {
    CloseDb();
    // A command says why in its own one line; a game shows the problem and logs the cause.
    if (options_.command) {
        problem_ = why;
        return;
    }
    problem_ = problem;
    Log::Warning("Prefs store " + path_.string() + " cannot be used (" + why +
                 "); settings are kept in memory for this run");
}

SqlitePrefsStore::Verdict SqlitePrefsStore::Precheck(std::string& why) const {
    if (!Exists(path_)) return Verdict::Ready;
    if (::access(path_.c_str(), R_OK) != 0) {
        const int error = errno;
        why = std::strerror(error);
        return error == EACCES || error == EPERM ? Verdict::Forbidden : Verdict::Unavailable;
    }
    std::error_code ec;
    // SQLite writes a store's first page before it ever writes a log beside it: an empty file
    // holds nothing, whatever lies beside it.
    if (fs::file_size(path_, ec) == 0 && !ec) {
        why = "empty file";
        return Verdict::Damaged;
    }
    const fs::path folder = Folder(path_);
    // Writing needs the file and, for the WAL beside it, the folder.
    for (const fs::path& needed : {path_, folder}) {
        if (::access(needed.c_str(), W_OK) != 0) {
            const int error = errno;
            why = needed.string() + ": " + std::strerror(error);
            return Verdict::ReadOnly;
        }
    }
    return Verdict::Ready;
}

SqlitePrefsStore::Verdict SqlitePrefsStore::OpenToRead(const std::string& cause, bool asItLies,
                                                       std::string& why) {
    Verdict verdict = Verdict::Unavailable;
    // A read-only folder has no room for the WAL index: the file is then read as it lies.
    for (const bool immutable : {false, true}) {
        if (asItLies && !immutable) continue;
        CloseDb();
        if (!db_.OpenReadOnly(path_.string(), immutable)) {
            why = db_.ErrorMessage();
            verdict = Classify(why);
            continue;
        }
        db_.SetBusyTimeout(kBusyTimeoutMs);
        PrefsInMemory loaded;
        verdict = Load(loaded, why);
        if (verdict != Verdict::Ready) continue;
        LoadRows(loaded);
        values_ = std::move(loaded);
        loaded_ = true;
        CloseDb();
        problem_ = N_("the store is read-only");
        if (options_.command) {
            problem_ += " (" + cause + ")";
        } else if (!options_.readOnly) {
            Log::Warning("Prefs store " + path_.string() + " cannot be written (" + cause +
                         "); it is read-only for this run: the saved game is shown and "
                         "nothing is saved");
        }
        return Verdict::Ready;
    }
    CloseDb();
    return verdict;
}

PrefsInMemory SqlitePrefsStore::Rescue() {
    PrefsInMemory rescued;
    if (!options_.rescue || !db_) return rescued;
    // A broken page ends a scan: reading from both ends reaches the rows on either side.
    for (const char* sql : {"SELECT key, kind, value FROM prefs ORDER BY key",
                            "SELECT key, kind, value FROM prefs ORDER BY key DESC"}) {
        SqliteStatement rows = db_.Prepare(sql);
        if (!rows) continue;
        while (rows.Next() == SqliteStatement::Step::Row) {
            if (rows.TypeAt(0) != SqliteStatement::ColumnType::Text ||
                rows.TypeAt(1) != SqliteStatement::ColumnType::Text) {
                continue;
            }
            const std::string_view key = rows.TextAt(0);
            if (!options_.rescue(key)) continue;
            if (std::optional<PrefValue> value = Decode(rows.TextAt(1), rows)) {
                rescued.Set(key, std::move(*value));
            }
        }
    }
    return rescued;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    // The last chance to save: not held back by the pause between failed attempts.
    if (durable_) CommitNow();
}

void SqlitePrefsStore::CloseDb() {
    upsert_ = SqliteStatement();
    erase_ = SqliteStatement();
    insertGame_ = SqliteStatement();
    insertEvent_ = SqliteStatement();
    clearEvents_ = SqliteStatement();
    markPage_ = SqliteStatement();
    db_.Close();
}

SqlitePrefsStore::Verdict SqlitePrefsStore::Classify(std::string& why) const {
    why = db_.ErrorMessage();
    const int code = db_.ErrorCode();
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? Verdict::Damaged
                                                           : Verdict::Unavailable;
}

SqlitePrefsStore::Verdict SqlitePrefsStore::TryOpen(std::string& why) {
    const bool existed = Exists(path_);
    if (!db_.Open(path_.string())) {
        why = db_.ErrorMessage();
        const int code = db_.ErrorCode();
        const bool damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
        return existed && damaged ? Verdict::Damaged : Verdict::Unavailable;
    }
    // Nothing is written until the file has passed every check, so that a damaged file (and
    // a WAL that may hold its last commits) is moved aside exactly as it was found.
    db_.KeepWalOnClose(true);
    db_.SetBusyTimeout(kBusyTimeoutMs);

    const std::string check = db_.QueryText("PRAGMA quick_check");
    if (check.empty()) return Classify(why);
    if (check != "ok") {
        why = "integrity check: " + check;
        return Verdict::Damaged;
    }
    const std::string tables = db_.QueryText(kCountPrefsTables);
    if (tables.empty()) return Classify(why);
    const bool hadTable = tables != "0";
    // A file without the table is another program's, unless it holds nothing at all (a
    // store whose first start was cut short before its table was made).
    if (existed && !hadTable && db_.QueryText(kCountSchema) != "0") {
        why = "no prefs table";
        return Verdict::Damaged;
    }
    if (hadTable && !PrepareWrites()) {
        why = "unexpected schema: " + db_.ErrorMessage();
        return db_.ErrorCode() == SQLITE_BUSY ? Verdict::Unavailable : Verdict::Damaged;
    }

    if (!existed) {
        // Marked before its first page is written, so that even its first log carries it.
        mark_ = NewMark();
        db_.Exec(MarkSql(mark_).c_str());
    } else {
        const std::string mark = db_.QueryText("PRAGMA application_id");
        if (mark.empty()) return Classify(why);
        mark_ = static_cast<std::uint32_t>(std::stoll(mark));
        // A file from before the marks gets one with its first commit.
        markFirst_ = mark_ == 0;
        if (markFirst_) mark_ = NewMark();
    }
    markPage_ = db_.Prepare(MarkSql(mark_));
    if (!markPage_) return Classify(why);

    const std::string mode = db_.QueryText("PRAGMA journal_mode=WAL");
    if (mode != "wal") {
        Log::Warning("Prefs store " + path_.string() + " stays in " +
                     (mode.empty() ? db_.ErrorMessage() : mode) + " journal mode");
    }
    db_.Exec("PRAGMA synchronous=NORMAL");
    // A small WAL, checkpointed often and cut back after: a small disk fills late, and a
    // full one frees its space again at the next checkpoint.
    db_.Exec("PRAGMA wal_autocheckpoint=100");
    db_.Exec("PRAGMA journal_size_limit=1048576");
    if (!hadTable && (!db_.Exec(kSchema) || !PrepareWrites())) {
        why = "cannot create the table: " + db_.ErrorMessage();
        return Verdict::Unavailable;
    }

    PrefsInMemory loaded;
    const Verdict verdict = Load(loaded, why);
    if (verdict != Verdict::Ready) return verdict;
    rowsWritable_ = !db_.ReadOnly() && PrepareRows();
    LoadRows(loaded);
    if (db_.ReadOnly()) {
        Log::Warning("Prefs store " + path_.string() + " is read-only; changes will not be saved");
    }
    values_ = std::move(loaded);
    loaded_ = true;
    db_.KeepWalOnClose(false);
    return Verdict::Ready;
}

bool SqlitePrefsStore::PrepareWrites() {
    upsert_ = db_.Prepare(kUpsert);
    erase_ = db_.Prepare(kErase);
    return upsert_ && erase_;
}

bool SqlitePrefsStore::PrepareRows() {
    const std::string version = db_.QueryText("PRAGMA user_version");
    if (version.empty()) return false;
    if (version != "0" && version != std::to_string(kRowsVersion)) {
        Log::Warning("Prefs store " + path_.string() + ": game records of version " + version +
                     " are newer than this build's; they are shown and none are added");
        return false;
    }
    // The tables are made by the first commit that has rows for them: opening writes nothing.
    rowsReady_ = version != "0" && PrepareRowWrites();
    return true;
}

bool SqlitePrefsStore::PrepareRowWrites() {
    insertGame_ = db_.Prepare(kInsertGame);
    insertEvent_ = db_.Prepare(kInsertEvent);
    clearEvents_ = db_.Prepare(kClearEvents);
    return insertGame_ && insertEvent_ && clearEvents_;
}

bool SqlitePrefsStore::MakeRowTables() {
    if (db_.Exec(kGamesSchema) && db_.Exec(kEventsSchema) && db_.Exec("PRAGMA user_version = 1") &&
        PrepareRowWrites()) {
        rowsReady_ = true;
        return true;
    }
    const int code = db_.ErrorCode();
    if (code == SQLITE_FULL || code == SQLITE_BUSY || code == SQLITE_IOERR) return false;
    // Tables of another shape under these names: the values are still saved, the rows not.
    Log::Warning("Prefs store " + path_.string() + ": cannot keep game records (" +
                 db_.ErrorMessage() + "); they are kept in memory for this run");
    rowsWritable_ = false;
    pending_.clear();
    return true;
}

void SqlitePrefsStore::LoadRows(PrefsInMemory& into) {
    // A file from before the records has no tables: no rows, not an error.
    if (SqliteStatement games = db_.Prepare(kSelectGames)) {
        while (games.Next() == SqliteStatement::Step::Row) {
            GameRow row;
            row.size = Int32At(games, 0);
            row.startedAt = games.IntAt(1);
            row.endedAt = games.IntAt(2);
            row.score = Int32At(games, 3);
            row.drops = Int32At(games, 4);
            row.lines = Int32At(games, 5);
            row.itemsUsed = Int32At(games, 6);
            row.continueUsed = games.IntAt(7) != 0;
            row.hintsUsed = Int32At(games, 8);
            into.AppendGame(row);
        }
    }
    if (SqliteStatement events = db_.Prepare(kSelectEvents)) {
        while (events.Next() == SqliteStatement::Step::Row) {
            const std::int64_t kind = events.IntAt(0);
            const std::string_view piece = events.TextAt(2);
            if (kind < 0 || kind > static_cast<std::int64_t>(GameEvent::Kind::Continue) ||
                piece.size() > 1) {
                continue;
            }
            GameEvent event;
            event.kind = static_cast<GameEvent::Kind>(kind);
            event.at = events.IntAt(1);
            event.piece = piece.empty() ? '\0' : piece[0];
            event.row = Int32At(events, 3);
            event.column = Int32At(events, 4);
            event.tray = std::string(events.TextAt(5));
            event.lines = Int32At(events, 6);
            // SQLite keeps 64-bit integers signed: the words go in and out as their bits.
            event.boardHigh = static_cast<std::uint64_t>(events.IntAt(7));
            event.boardLow = static_cast<std::uint64_t>(events.IntAt(8));
            into.AppendEvent(event);
        }
    }
}

void SqlitePrefsStore::AppendGame(const GameRow& row) {
    values_.AppendGame(row);
    changed_ = true;
    if (durable_ && rowsWritable_) pending_.emplace_back(row);
}

void SqlitePrefsStore::AppendEvent(const GameEvent& event) {
    values_.AppendEvent(event);
    changed_ = true;
    if (durable_ && rowsWritable_) pending_.emplace_back(event);
}

void SqlitePrefsStore::ClearEvents() {
    values_.ClearEvents();
    changed_ = true;
    if (!durable_ || !rowsWritable_) return;
    // Events not written yet go with the clear: a commit writes what changed, not each step
    // of it, however long saving has failed.
    std::erase_if(pending_, [](const auto& row) { return !std::holds_alternative<GameRow>(row); });
    pending_.emplace_back(std::monostate{});
}

bool SqlitePrefsStore::WriteRow(const std::variant<GameRow, GameEvent, std::monostate>& row) {
    SqliteStatement* stmt = &clearEvents_;
    bool bound = true;
    if (const auto* game = std::get_if<GameRow>(&row)) {
        stmt = &insertGame_;
        stmt->Reset();
        bound = stmt->BindInt(1, game->size) && stmt->BindInt(2, game->startedAt) &&
                stmt->BindInt(3, game->endedAt) && stmt->BindInt(4, game->score) &&
                stmt->BindInt(5, game->drops) && stmt->BindInt(6, game->lines) &&
                stmt->BindInt(7, game->itemsUsed) && stmt->BindInt(8, game->continueUsed ? 1 : 0) &&
                stmt->BindInt(9, game->hintsUsed);
    } else if (const auto* event = std::get_if<GameEvent>(&row)) {
        stmt = &insertEvent_;
        stmt->Reset();
        const std::string piece =
            event->piece == '\0' ? std::string() : std::string(1, event->piece);
        bound = stmt->BindInt(1, static_cast<std::int64_t>(event->kind)) &&
                stmt->BindInt(2, event->at) && stmt->BindText(3, piece) &&
                stmt->BindInt(4, event->row) && stmt->BindInt(5, event->column) &&
                stmt->BindText(6, event->tray) && stmt->BindInt(7, event->lines) &&
                stmt->BindInt(8, static_cast<std::int64_t>(event->boardHigh)) &&
                stmt->BindInt(9, static_cast<std::int64_t>(event->boardLow));
    } else {
        stmt->Reset();
    }
    const bool done = bound && stmt->Next() == SqliteStatement::Step::Done;
    if (!done) db_.Fail();
    stmt->Reset();
    return done;
}

SqlitePrefsStore::Verdict SqlitePrefsStore::Load(PrefsInMemory& into, std::string& why) {
    if (db_.QueryText(kCountPrefsTables) == "0") {
        // Nothing at all is a store being made: no values yet.
        if (db_.QueryText(kCountSchema) == "0") return Verdict::Ready;
        why = "no prefs table";
        return Verdict::Damaged;
    }
    SqliteStatement all = db_.Prepare(kSelectAll);
    if (!all) {
        why = "unreadable table: " + db_.ErrorMessage();
        return db_.ErrorCode() == SQLITE_BUSY ? Verdict::Unavailable : Verdict::Damaged;
    }
    int skipped = 0;
    for (;;) {
        const SqliteStatement::Step step = all.Next();
        if (step == SqliteStatement::Step::Done) break;
        if (step == SqliteStatement::Step::Error) return Classify(why);
        std::optional<PrefValue> value;
        if (all.TypeAt(0) == SqliteStatement::ColumnType::Text &&
            all.TypeAt(1) == SqliteStatement::ColumnType::Text) {
            value = Decode(all.TextAt(1), all);
        }
        if (!value) {
            ++skipped;
            continue;
        }
        into.Set(all.TextAt(0), std::move(*value));
    }
    if (skipped > 0) {
        Log::Warning("Prefs store " + path_.string() + ": " + std::to_string(skipped) +
                     " unreadable entries left out (kept in the file)");
    }
    return Verdict::Ready;
}

const PrefValue* SqlitePrefsStore::Find(std::string_view key) const {
    return values_.Find(key);
}

void SqlitePrefsStore::Set(std::string_view key, PrefValue value) {
    values_.Set(key, std::move(value));
    changed_ = true;
    if (durable_ && dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

bool SqlitePrefsStore::Delete(std::string_view key) {
    if (!values_.Delete(key)) return false;
    changed_ = true;
    if (durable_ && dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
    return true;
}

std::vector<PrefEntry> SqlitePrefsStore::Entries() const {
    return values_.Entries();
}

bool SqlitePrefsStore::WriteOne(const std::string& key) {
    const PrefValue* value = values_.Find(key);
    SqliteStatement& stmt = value ? upsert_ : erase_;
    stmt.Reset();
    bool bound = stmt.BindText(1, key);
    if (value) {
        bound = bound && stmt.BindText(2, Prefs::TypeName(TypeOf(*value)));
        if (const auto* i = std::get_if<std::int32_t>(value)) {
            bound = bound && stmt.BindInt(3, *i);
        } else if (const auto* f = std::get_if<float>(value)) {
            bound = bound && (std::isnan(*f) ? stmt.BindNull(3) : stmt.BindDouble(3, *f));
        } else {
            bound = bound && stmt.BindText(3, std::get<std::string>(*value));
        }
    }
    const bool done = bound && stmt.Next() == SqliteStatement::Step::Done;
    if (!done) db_.Fail();
    stmt.Reset();
    return done;
}

bool SqlitePrefsStore::MarkPage() {
    markPage_.Reset();
    const bool done = markPage_.Next() == SqliteStatement::Step::Done;
    if (!done) db_.Fail();
    markPage_.Reset();
    return done;
}

bool SqlitePrefsStore::WriteDirty() {
    bool ok = db_.Exec("BEGIN IMMEDIATE") && MarkPage();
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it)
        ok = WriteOne(*it);
    const bool makesTables = !pending_.empty() && !rowsReady_;
    if (ok && makesTables) ok = MakeRowTables();
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it)
        ok = WriteRow(*it);
    ok = ok && db_.Exec("COMMIT");
    if (ok) return true;
    // The rollback's own answer must not hide why the commit failed.
    failureCode_ = db_.ErrorCode();
    failure_ = db_.ErrorMessage();
    db_.Exec("ROLLBACK");
    // Tables made in the transaction went with it: the next try makes them again.
    if (makesTables) rowsReady_ = false;
    return false;
}

bool SqlitePrefsStore::Commit() {
    if (!durable_) return false;
    if (!Pending()) return true;
    // While saving fails, a frame's commit tries again now and then, not every frame.
    if (failing_ && ++skippedCommits_ < kRetryEvery) return false;
    // A disk that had no room for the last try is tried again once it has more: until then
    // a try would only write out everything pending to fail again.
    if (failing_ && roomAtFailure_) {
        const std::optional<std::uintmax_t> room = Room();
        if (room && *room < *roomAtFailure_ + kMoreRoom) {
            skippedCommits_ = 0;
            return false;
        }
    }
    return CommitNow();
}

std::optional<std::uintmax_t> SqlitePrefsStore::Room() const {
    return options_.room ? options_.room() : FreeSpaceIn(Folder(path_));
}

bool SqlitePrefsStore::CommitNow() {
    if (!durable_) return false;
    if (!Pending()) return true;
    skippedCommits_ = 0;
    bool ok = WriteDirty();
    if (!ok && failureCode_ == SQLITE_FULL) {
        // A WAL that a checkpoint has copied home starts over at its beginning, in space it
        // already holds: the commit may fit then.
        db_.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        ok = WriteDirty();
    }
    if (!ok) {
        const std::optional<std::uintmax_t> room = Room();
        const bool full = failureCode_ == SQLITE_FULL || (room && *room == 0);
        problem_ = full ? N_("the disk is full") : "cannot save: " + failure_;
        // Only a disk seen to be out of room waits for more; a full quota, say, is not seen.
        roomAtFailure_ = full && room && *room < kNearlyFull ? room : std::nullopt;
        if (!failing_) {
            Log::Error("Prefs store " + path_.string() + ": cannot save (" + failure_ +
                       "); will try again");
            failing_ = true;
        }
        return false;
    }
    if (failing_) {
        Log::Info("Prefs store " + path_.string() + ": saving again");
        failing_ = false;
        problem_.clear();
    }
    roomAtFailure_.reset();
    dirty_.clear();
    pending_.clear();
    // The mark reaches the file itself soon after, where the next log is judged against it.
    if (markFirst_) {
        db_.Exec("PRAGMA wal_checkpoint(PASSIVE)");
        markFirst_ = false;
    }
    return true;
}

void SqlitePrefsStore::Flush() {
    if (!durable_) return;
    db_.Exec("PRAGMA synchronous=FULL");
    // With nothing new to commit, a checkpoint syncs what earlier frames left in the WAL.
    if (Pending()) {
        CommitNow();
    } else {
        db_.Exec("PRAGMA wal_checkpoint(PASSIVE)");
    }
    db_.Exec("PRAGMA synchronous=NORMAL");
}

}  // namespace platform
