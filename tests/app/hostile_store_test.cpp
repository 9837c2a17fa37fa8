// The built program against a hostile store: each of the store's paths (the file, its -wal,
// -shm and -journal, its lock file, the data folder) made a FIFO, a device, a link, a folder,
// an empty file, another store's log, a file without the prefs table, unreadable or
// read-only. Every command ends within a second, says why in one line and ends with its
// documented status; nothing is written through a link.
//
// Permissions are tested as user 65534 when the test runs as root (root passes every check);
// a case that cannot be set up here is skipped and says why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sqlite/SqliteDb.h"
#include "platform/sqlite/SqlitePrefsStore.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

constexpr int kBest = 2822;
// A second; sanitizer builds start the program several times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double kWithinCpuSeconds = 5.0;
#else
// Counted in CPU seconds, so that a busy machine cannot fail a run that does no work.
constexpr double kWithinCpuSeconds = 1.0;
#endif
// Past this many seconds, of real or of CPU time, a run counts as hung and is killed.
constexpr double kHungSeconds = 10;
constexpr plinkora_test::Bounds kHung{.wallSeconds = kHungSeconds, .cpuSeconds = 10};

struct Outcome {
    int status = -1;
    bool hung = false;
    double cpuSeconds = 0;
    std::string out;
    std::vector<std::string> err;

    // The stderr lines that contain part. A folder the run may not use also stops the
    // reminder list, which says so in a line of its own about its own file.
    int LinesWith(const std::string& part) const {
        int n = 0;
        for (const std::string& line : err) {
            if (line.find("reminders.json") != std::string::npos) continue;
            n += line.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    std::string Err() const {
        std::string all;
        for (const std::string& line : err)
            all += line + "\n";
        return all;
    }
};

bool Root() {
    return ::geteuid() == 0;
}

// A fresh data folder holding a store whose best score is kBest, made by the program itself.
class Sandbox {
public:
    Sandbox() {
        fs::permissions(dir_.path(), fs::perms(0755));
        Run({"prefs", "set", "BestScore", "int", std::to_string(kBest)});
    }

    fs::path Data() const { return dir_ / "data"; }
    fs::path Store() const { return Data() / "prefs-10.sqlite"; }
    fs::path With(const char* suffix) const { return fs::path(Store().string() + suffix); }
    // Where links point: outside the data folder, where nothing may be written.
    fs::path Outside(const char* name) const {
        fs::create_directories(dir_ / "outside");
        return dir_ / "outside" / name;
    }
    fs::path Root() const { return dir_.path(); }

    // Runs the program on this data folder, as user 65534 when unprivileged and this
    // process is root.
    Outcome Run(const Words& args, bool unprivileged = false) const {
        Words argv;
        if (unprivileged && ::Root()) {
            argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        }
        argv.insert(argv.end(), {PLINKORA_PROGRAM, "--data-dir", dir_.path().string()});
        argv.insert(argv.end(), args.begin(), args.end());
        const plinkora_test::Outcome run =
            plinkora_test::RunProcess(argv.front(), Words(argv.begin() + 1, argv.end()),
                                      std::nullopt, scratch_.path(), kHung);
        Outcome outcome;
        outcome.status = run.status;
        outcome.hung = run.timedOut;
        outcome.cpuSeconds = run.cpuSeconds;
        outcome.out = run.out;
        outcome.err = plinkora_test::LinesOf(run.err);
        return outcome;
    }

    // Every entry of the data folder whose name holds part.
    std::vector<fs::path> Named(const std::string& part) const {
        std::vector<fs::path> found;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(Data(), ec)) {
            if (entry.path().filename().string().find(part) != std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // The whole sandbox readable by user 65534 and nothing in it writable by it but the
    // folders for the log and the configuration.
    void ForUnprivileged() const {
        if (!::Root()) return;
        for (const char* folder : {"state", "config", "cache"})
            fs::create_directories(dir_ / folder);
        for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
            if (entry.is_symlink()) continue;
            fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0755) : fs::perms(0644));
        }
        for (const char* folder : {"state", "config", "cache"}) {
            for (const auto& entry : fs::recursive_directory_iterator(dir_ / folder))
                (void)::chown(entry.path().c_str(), 65534, 65534);
            (void)::chown((dir_ / folder).c_str(), 65534, 65534);
        }
    }

private:
    plinkora_test::TempDir dir_;
    plinkora_test::TempDir scratch_;
};

// How a row is made hostile; false (with why) when it cannot be set up here.
using Make = std::function<bool(const Sandbox&, std::string& skip)>;

bool Fifo(const fs::path& path, std::string& skip) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (::mkfifo(path.c_str(), 0644) == 0) return true;
    skip = "cannot make a FIFO here";
    return false;
}

bool Device(const fs::path& path, std::string& skip) {
    std::error_code ec;
    fs::remove_all(path, ec);
    // The null device's numbers: reading it ends at once, writing it keeps nothing.
    if (::mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0) return true;
    skip = "cannot make a device node here (needs CAP_MKNOD)";
    return false;
}

bool Link(const fs::path& path, const fs::path& to) {
    std::error_code ec;
    fs::remove_all(path, ec);
    fs::create_symlink(to, path);
    return true;
}

bool Folder(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    fs::create_directory(path);
    return true;
}

// A log another store wrote, copied beside this one while that store still had it open.
bool AnotherStoresLog(const Sandbox& sandbox, bool withIndex) {
    const plinkora_test::TempDir other;
    const fs::path file = other / "prefs-10.sqlite";
    platform::SqlitePrefsStore store(file);
    store.Set("BestScore", platform::PrefValue(std::in_place_type<std::int32_t>, 6744));
    if (!store.Commit()) return false;
    fs::copy_file(file.string() + "-wal", sandbox.With("-wal"));
    if (withIndex) fs::copy_file(file.string() + "-shm", sandbox.With("-shm"));
    return true;
}

// What the best score reads as after a writer's run.
enum class After { Kept, Fresh, Unchecked };

struct Expect {
    int status;
    // The part of the one line that says why; nullptr when nothing is to be said.
    const char* says;
};

struct Hostile {
    const char* name;
    Make make;
    bool unprivileged;
    // A game and prefs set (the best score after them), then prefs get and records.
    Expect writer;
    After after;
    Expect reader;
};

const Hostile kRows[] = {
    {"StoreIsAFifo",
     [](const Sandbox& s, std::string& skip) { return Fifo(s.Store(), skip); },
     false,
     {0, "prefs-10.sqlite is not the store's (it is a FIFO"},
     After::Fresh,
     {1, "cannot be read (it is a FIFO, not a regular file)"}},
    {"StoreIsADevice",
     [](const Sandbox& s, std::string& skip) { return Device(s.Store(), skip); },
     false,
     {0, "prefs-10.sqlite is not the store's (it is a device"},
     After::Fresh,
     {1, "cannot be read (it is a device, not a regular file)"}},
    {"StoreIsALink",
     [](const Sandbox& s, std::string&) {
         fs::rename(s.Store(), s.Outside("elsewhere.sqlite"));
         return Link(s.Store(), s.Outside("elsewhere.sqlite"));
     },
     false,
     {0, "prefs-10.sqlite is not the store's (it is a symbolic link"},
     After::Fresh,
     {1, "cannot be read (it is a symbolic link, not a regular file)"}},
    {"StoreIsAFolder",
     [](const Sandbox& s, std::string&) { return Folder(s.Store()); },
     false,
     {0, "prefs-10.sqlite is not the store's (it is a folder"},
     After::Fresh,
     {1, "cannot be read (it is a folder, not a regular file)"}},
    {"StoreIsEmpty",
     [](const Sandbox& s, std::string&) {
         plinkora_test::WriteFile(s.Store(), "");
         return true;
     },
     false,
     {0, "is damaged (empty file); moved aside"},
     After::Fresh,
     {1, "cannot be read (it is damaged (empty file))"}},
    {"StoreIsEmptyBesideAnEmptyLog",
     [](const Sandbox& s, std::string&) {
         plinkora_test::WriteFile(s.Store(), "");
         plinkora_test::WriteFile(s.With("-wal"), "");
         return true;
     },
     false,
     {0, "is damaged (empty file); moved aside"},
     After::Fresh,
     {1, "cannot be read (it is damaged (empty file))"}},
    {"StoreHasNoPrefsTable",
     [](const Sandbox& s, std::string&) {
         fs::remove(s.Store());
         platform::SqliteDb db;
         return db.Open(s.Store().string()) &&
                db.Exec("CREATE TABLE scores(name, best); INSERT INTO scores VALUES('me', 6744)");
     },
     false,
     {0, "is damaged (no prefs table); moved aside"},
     After::Fresh,
     {1, "cannot be read (it is damaged (no prefs table))"}},
    {"StoreIsUnreadable",
     [](const Sandbox& s, std::string&) {
         s.ForUnprivileged();
         fs::permissions(s.Store(), Root() ? fs::perms(0600) : fs::perms::none);
         return true;
     },
     true,
     {1, "Permission denied"},
     After::Kept,
     {1, "no permission to read the store"}},
    {"LogIsAFifo",
     [](const Sandbox& s, std::string& skip) { return Fifo(s.With("-wal"), skip); },
     false,
     {0, "-wal is not the store's (it is a FIFO"},
     After::Kept,
     {0, "its -wal is a FIFO, not a regular file"}},
    {"LogIsADevice",
     [](const Sandbox& s, std::string& skip) { return Device(s.With("-wal"), skip); },
     false,
     {0, "-wal is not the store's (it is a device"},
     After::Kept,
     {0, "its -wal is a device, not a regular file"}},
    {"LogIsALink",
     [](const Sandbox& s, std::string&) { return Link(s.With("-wal"), s.Outside("log")); },
     false,
     {0, "-wal is not the store's (it is a symbolic link"},
     After::Kept,
     {0, "its -wal is a symbolic link, not a regular file"}},
    {"LogIsAFolder",
     [](const Sandbox& s, std::string&) { return Folder(s.With("-wal")); },
     false,
     {0, "-wal is not the store's (it is a folder"},
     After::Kept,
     {0, "its -wal is a folder, not a regular file"}},
    {"IndexIsAFifo",
     [](const Sandbox& s, std::string& skip) { return Fifo(s.With("-shm"), skip); },
     false,
     {0, "-shm is not the store's (it is a FIFO"},
     After::Kept,
     {0, "its -shm is a FIFO, not a regular file"}},
    {"IndexIsADevice",
     [](const Sandbox& s, std::string& skip) { return Device(s.With("-shm"), skip); },
     false,
     {0, "-shm is not the store's (it is a device"},
     After::Kept,
     {0, "its -shm is a device, not a regular file"}},
    {"IndexIsAFolder",
     [](const Sandbox& s, std::string&) { return Folder(s.With("-shm")); },
     false,
     {0, "-shm is not the store's (it is a folder"},
     After::Kept,
     {0, "its -shm is a folder, not a regular file"}},
    {"IndexIsALink",
     [](const Sandbox& s, std::string&) { return Link(s.With("-shm"), s.Outside("index")); },
     false,
     {0, "-shm is not the store's (it is a symbolic link"},
     After::Kept,
     {0, "its -shm is a symbolic link, not a regular file"}},
    {"JournalIsAFifo",
     [](const Sandbox& s, std::string& skip) { return Fifo(s.With("-journal"), skip); },
     false,
     {0, "-journal is not the store's (it is a FIFO"},
     After::Kept,
     {0, "its -journal is a FIFO, not a regular file"}},
    // An empty log is what SQLite itself leaves now and then: nothing to say.
    {"LogIsEmpty",
     [](const Sandbox& s, std::string&) {
         plinkora_test::WriteFile(s.With("-wal"), "");
         return true;
     },
     false,
     {0, nullptr},
     After::Kept,
     {0, nullptr}},
    {"AnotherStoresLog",
     [](const Sandbox& s, std::string&) { return AnotherStoresLog(s, false); },
     false,
     {0, "-wal is not the store's (it carries the mark of another store)"},
     After::Kept,
     {0, "its -wal is not its own"}},
    {"AnotherStoresLogAndIndex",
     [](const Sandbox& s, std::string&) { return AnotherStoresLog(s, true); },
     false,
     {0, "-wal is not the store's (it carries the mark of another store)"},
     After::Kept,
     {0, "its -wal is not its own"}},
    {"LockIsAFifo",
     [](const Sandbox& s, std::string& skip) { return Fifo(s.With(".lock"), skip); },
     false,
     {0, ".lock is not the store's (it is a FIFO"},
     After::Kept,
     {0, nullptr}},
    {"LockIsADevice",
     [](const Sandbox& s, std::string& skip) { return Device(s.With(".lock"), skip); },
     false,
     {0, ".lock is not the store's (it is a device"},
     After::Kept,
     {0, nullptr}},
    {"LockIsALink",
     [](const Sandbox& s, std::string&) { return Link(s.With(".lock"), s.Outside("lock")); },
     false,
     {0, ".lock is not the store's (it is a symbolic link"},
     After::Kept,
     {0, nullptr}},
    {"LockIsAFolder",
     [](const Sandbox& s, std::string&) { return Folder(s.With(".lock")); },
     false,
     {0, ".lock is not the store's (it is a folder"},
     After::Kept,
     {0, nullptr}},
    {"DataFolderIsAFile",
     [](const Sandbox& s, std::string&) {
         fs::remove_all(s.Data());
         plinkora_test::WriteFile(s.Data(), "not a folder");
         return true;
     },
     false,
     {1, "data is a file, not a folder"},
     After::Unchecked,
     {1, "data is a file, not a folder"}},
    {"DataFolderIsAFifo",
     [](const Sandbox& s, std::string& skip) { return Fifo(s.Data(), skip); },
     false,
     {1, "data is a FIFO, not a folder"},
     After::Unchecked,
     {1, "data is a FIFO, not a folder"}},
    {"DataFolderIsALinkToAFifo",
     [](const Sandbox& s, std::string& skip) {
         fs::remove_all(s.Data());
         return Fifo(s.Outside("fifo"), skip) && Link(s.Data(), s.Outside("fifo"));
     },
     false,
     {1, "data is a symbolic link, not a folder"},
     After::Unchecked,
     {1, "data is a symbolic link, not a folder"}},
    // A link to a folder is the player's own arrangement, and is followed.
    {"DataFolderIsALinkToAFolder",
     [](const Sandbox& s, std::string&) {
         fs::rename(s.Data(), s.Root() / "real-data");
         return Link(s.Data(), s.Root() / "real-data");
     },
     false,
     {0, nullptr},
     After::Kept,
     {0, nullptr}},
    {"DataFolderIsUnreadable",
     [](const Sandbox& s, std::string&) {
         s.ForUnprivileged();
         fs::permissions(s.Data(), Root() ? fs::perms(0700) : fs::perms::none);
         return true;
     },
     true,
     {1, "may not be searched: Permission denied"},
     After::Kept,
     {1, "may not be searched: Permission denied"}},
    {"DataFolderIsReadOnly",
     [](const Sandbox& s, std::string&) {
         s.ForUnprivileged();
         if (!Root()) {
             fs::permissions(s.Store(), fs::perms(0444));
             fs::permissions(s.Data(), fs::perms(0555));
         }
         return true;
     },
     true,
     {1, "Permission denied"},
     After::Kept,
     {0, nullptr}},
};

// What lies outside the data folder: every entry's kind and a file's bytes.
std::vector<std::string> Outside(const Sandbox& sandbox) {
    std::vector<std::string> seen;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(sandbox.Root() / "outside", ec)) {
        const fs::file_status status = fs::symlink_status(entry.path());
        std::string line = entry.path().filename().string() + " " +
                           std::to_string(static_cast<int>(status.type()));
        if (status.type() == fs::file_type::regular) {
            line += " " + plinkora_test::ReadFile(entry.path());
        }
        seen.push_back(line);
    }
    std::sort(seen.begin(), seen.end());
    return seen;
}

class HostileStore : public ::testing::TestWithParam<Hostile> {
protected:
    void SetUp() override {
        if (GetParam().unprivileged && Root() && !fs::exists("/usr/bin/setpriv")) {
            GTEST_SKIP() << "running as root without setpriv: permissions cannot be tested";
        }
    }
    void TearDown() override {
        // Owner-only permissions set for the row must not keep the sandbox from going.
        for (const fs::path& path : made_) {
            std::error_code ec;
            fs::permissions(path.parent_path() / "data", fs::perms(0755), ec);
            fs::permissions(path, fs::perms(0644), ec);
        }
    }

    std::vector<fs::path> made_;
};

INSTANTIATE_TEST_SUITE_P(Rows, HostileStore, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(HostileStore, EveryCommandEndsAtOnceWithOneLineAndItsStatus) {
    const Hostile& row = GetParam();
    struct Command {
        const char* name;
        Words args;
        bool writes;
    };
    const Command commands[] = {
        {"the game", {"--headless", "--frames", "3"}, true},
        {"prefs set", {"prefs", "set", "Sound", "int", "1"}, true},
        {"prefs get", {"prefs", "get", "BestScore"}, false},
        {"records", {"records", "--json"}, false},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        const Sandbox sandbox;
        std::string skip;
        if (!row.make(sandbox, skip)) GTEST_SKIP() << skip;
        made_.push_back(sandbox.Store());
        const std::vector<std::string> outside = Outside(sandbox);

        const Outcome run = sandbox.Run(command.args, row.unprivileged);
        EXPECT_FALSE(run.hung) << "still running after " << kHungSeconds << " s";
        EXPECT_LT(run.cpuSeconds, kWithinCpuSeconds) << "status " << run.status;
        const Expect& want = command.writes ? row.writer : row.reader;
        EXPECT_EQ(run.status, want.status) << run.Err();
        if (want.says) {
            EXPECT_EQ(run.LinesWith(want.says), 1) << run.Err();
        }
        // A reader's caller learns everything from its one line, or from nothing at all.
        if (!command.writes) {
            EXPECT_EQ(run.err.size(), want.says ? 1u : 0u) << run.Err();
        }
        if (!command.writes && want.status == 0) {
            const std::string best = command.args[0] == "records"
                                         ? "\"best\":" + std::to_string(kBest) + ","
                                         : std::to_string(kBest) + "\n";
            EXPECT_NE(run.out.find(best), std::string::npos) << run.out;
        }
        EXPECT_EQ(Outside(sandbox), outside) << "something was written outside the data folder";

        if (command.writes && row.after != After::Unchecked) {
            const Outcome best = sandbox.Run({"prefs", "get", "BestScore"});
            if (row.after == After::Kept) {
                EXPECT_EQ(best.out, std::to_string(kBest) + "\n") << best.Err();
            } else {
                EXPECT_EQ(best.status, 1) << best.out;
                EXPECT_EQ(best.LinesWith("no key 'BestScore'"), 1) << best.Err();
            }
        }
        // Whatever was not the store's is still there, under a name that says so.
        if (command.writes && row.writer.status == 0 && row.writer.says) {
            EXPECT_FALSE(sandbox.Named(".stray-").empty() && sandbox.Named(".corrupt-").empty());
        }
    }
}

}  // namespace
