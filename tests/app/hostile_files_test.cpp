// Every file the game and its tools read or write, against every hostile thing its path can
// hold: a pipe, /dev/zero, another device, a link, a folder, a huge file, deep nesting, a file
// it may not read, a folder it may not write. Each run ends at once (no wait for a pipe's
// writer, no reading a device dry), says so in one line of its own and ends with the
// documented status; the hostile thing is left as it was, nothing is written through a link
// or outside the data folder, and no stray file is left beside the target.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/png/PngCodec.h"
#include "platform/widgets/Sprite.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using plinkora_test::LinesOf;
using plinkora_test::Outcome;
using plinkora_test::ReadFile;
using plinkora_test::WriteFile;
using Words = std::vector<std::string>;

enum class Kind { Fifo, DevZero, Device, Link, Folder, Huge, Deep, Unreadable, ReadOnlyFolder };

const char* NameOf(Kind kind) {
    switch (kind) {
        case Kind::Fifo:
            return "a named pipe";
        case Kind::DevZero:
            return "/dev/zero";
        case Kind::Device:
            return "a device";
        case Kind::Link:
            return "a symbolic link";
        case Kind::Folder:
            return "a folder";
        case Kind::Huge:
            return "a huge file";
        case Kind::Deep:
            return "deep nesting";
        case Kind::Unreadable:
            return "a file it may not read";
        case Kind::ReadOnlyFolder:
            return "a folder it may not write";
    }
    return "?";
}

constexpr Kind kReaderKinds[] = {Kind::Fifo,   Kind::DevZero, Kind::Device, Kind::Link,
                                 Kind::Folder, Kind::Huge,    Kind::Deep,   Kind::Unreadable};
constexpr Kind kWriterKinds[] = {Kind::Fifo, Kind::DevZero, Kind::Device,
                                 Kind::Link, Kind::Folder,  Kind::ReadOnlyFolder};

const std::string kPromotion =
    R"({"AppPromotion": [{"name": "A", "link": "https://example.invalid/a",)"
    R"( "image": "ICON", "id": "pic", "package": "org.example.a", "score": 1}], "ShowAd": 1})";

// One reader or writer: where its file is, how a run names it, and what a run on a hostile
// file must end with.
struct Use {
    const char* name;
    bool cli = false;
    // Below the sandbox: "game/..." is the data folder given by --data-dir, "user/..." a
    // folder of the user's own.
    std::string file;
    // A good file's content; the good run of a writer has nothing at the path.
    std::string good;
    // The run's words given the sandbox and the path as the run names it.
    std::function<Words(const fs::path& root, const std::string& file)> args;
    // The words of the run whose lines are the usual ones; the run itself when unset.
    std::function<Words(const fs::path& root)> usual;
    // The status on a refused file, and on a write that fails (a folder it may not write).
    int status = 0;
    int failedWrite = 1;
    std::vector<Kind> kinds;
    // The phrase the run's one line about the file holds.
    std::string about;
    // A file named on the command line is given /dev/zero itself.
    bool userNamed = false;
    // A file the user names or places is a link to the real one as often as not: a link is
    // followed, so the link case points it at a pipe. The game's own files never follow one.
    bool followsLinks = false;
    // A damaged file of the game's own is replaced by a sound one: its documented fallback.
    bool replacesDamaged = false;
    bool window = false;
};

void PrintTo(const Use& use, std::ostream* out) {
    *out << use.name;
}

Words Game(const fs::path& root, Words more) {
    Words words{"--data-dir", (root / "game").string()};
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

Words Headless(const fs::path& root, Words more = {}) {
    Words words = Game(root, {"--headless", "--frames", "5"});
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

std::vector<Use> Uses() {
    using R = const fs::path&;
    using F = const std::string&;
    const std::vector<Kind> readers(std::begin(kReaderKinds), std::end(kReaderKinds));
    const std::vector<Kind> writers(std::begin(kWriterKinds), std::end(kWriterKinds));
    std::vector<Kind> ownFiles = readers;
    ownFiles.push_back(Kind::ReadOnlyFolder);
    return {
        {.name = "SettingsDocument",
         .file = "user/settings.json",
         .good = R"({"AppPromotion": [], "ShowAd": 1})",
         .args =
             [](R root, F file) {
                 return Headless(root, {"--settings-document", file});
             },
         .kinds = readers,
         .about = "settings document",
         .userNamed = true,
         .followsLinks = true},
        {.name = "AdNetworkFile",
         .file = "user/ads.json",
         .good = R"({"latency": 0.2})",
         .args =
             [](R root, F file) {
                 return Headless(root, {"--ad-network", file});
             },
         // A refused file leaves adverts off: the usual lines are those of a run without.
         .usual = [](R root) { return Headless(root); },
         .kinds = readers,
         .about = "ad network file",
         .userNamed = true,
         .followsLinks = true},
        {.name = "RemoteConfigurationUrl",
         .file = "user/remote.json",
         .good = R"({"ShowOpenAds": 0})",
         .args =
             [](R root, F file) {
                 return Headless(root, {"--remote-config", "file://" + file});
             },
         .kinds = readers,
         .about = "remote configuration",
         .userNamed = true,
         .followsLinks = true},
        {.name = "RemoteConfigurationFile",
         .file = "game/config/remote-config.json",
         .good = R"({"ShowOpenAds": 0})",
         .args = [](R root, F) { return Headless(root); },
         .kinds = readers,
         .about = "remote configuration",
         .followsLinks = true},
        {.name = "RemoteConfigurationState",
         .file = "game/config/remote-config-state.json",
         .good = R"({"active": {}, "fetched": {}, "last_fetch_ok": false, "last_fetch_ms": 0})",
         .args = [](R root, F) { return Headless(root); },
         .failedWrite = 0,
         .kinds = ownFiles,
         .about = "remote configuration state",
         .replacesDamaged = true},
        {.name = "ReminderList",
         .file = "game/data/reminders.json",
         .good = "[]",
         .args = [](R root, F) { return Headless(root); },
         .kinds = readers,
         .about = "reminder list",
         .replacesDamaged = true},
        {.name = "ReminderListCommand",
         .file = "game/data/reminders.json",
         .good = "[]",
         .args = [](R root, F) { return Game(root, {"notifications"}); },
         .status = 1,
         .kinds = readers,
         .about = "reminder list"},
        {.name = "LogFile",
         .file = "game/state/plinkora.log",
         .args = [](R root, F) { return Headless(root); },
         .failedWrite = 0,
         .kinds = {Kind::Fifo, Kind::DevZero, Kind::Device, Kind::Link, Kind::Folder,
                   Kind::Unreadable, Kind::ReadOnlyFolder},
         .about = "log file"},
        {.name = "PromotionPictureCache",
         .file = "game/data/Apps/pic.png",
         .args =
             [](R root, F) {
                 return Headless(root,
                                 {"--settings-document", (root / "user" / "promo.json").string()});
             },
         .failedWrite = 0,
         .kinds = {Kind::Fifo, Kind::DevZero, Kind::Device, Kind::Link, Kind::Folder,
                   Kind::ReadOnlyFolder},
         .about = "icon of pic"},
        {.name = "Script",
         .file = "user/script.json",
         .good = R"([{"frames": 1}])",
         .args =
             [](R root, F file) {
                 return Game(root, {"--headless", "--script", file});
             },
         .status = 2,
         .kinds = readers,
         .about = "script",
         .userNamed = true,
         .followsLinks = true},
        {.name = "MovesFile",
         .cli = true,
         .file = "user/moves.json",
         .good = R"({"size": 8, "moves": []})",
         .args =
             [](R, F file) {
                 return Words{"review", "--moves", file};
             },
         .status = 2,
         .kinds = readers,
         .about = "moves",
         .userNamed = true,
         .followsLinks = true},
        {.name = "ExportedMoves",
         .file = "user/exported.json",
         .args =
             [](R root, F file) {
                 return Game(root, {"records", "--export-moves", file});
             },
         .status = 2,
         .kinds = writers,
         .about = "--export-moves"},
        {.name = "Screenshot",
         .file = "user/shot.png",
         .args =
             [](R root, F file) {
                 return Game(root, {"--frames", "2", "--screenshot", file});
             },
         .status = 2,
         .kinds = {Kind::Fifo, Kind::DevZero, Kind::Device, Kind::Link, Kind::Folder,
                   Kind::ReadOnlyFolder},
         .about = "screenshot",
         .window = true},
    };
}

// The lines of run that the usual run does not have, each as often as it is extra.
std::vector<std::string> NewLines(const std::string& run, const std::string& usual) {
    std::vector<std::string> extra = LinesOf(run);
    for (const std::string& line : LinesOf(usual)) {
        const auto found = std::find(extra.begin(), extra.end(), line);
        if (found != extra.end()) extra.erase(found);
    }
    return extra;
}

// What is at a path, without following it: its kind and permissions, where a link points,
// and a regular file's size and a digest of its bytes.
std::string Look(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    std::string what = std::to_string(static_cast<int>(status.type())) + " " +
                       std::to_string(static_cast<int>(status.permissions()));
    if (status.type() == fs::file_type::symlink) {
        what += " -> " + fs::read_symlink(path, ec).string();
    } else if (status.type() == fs::file_type::regular) {
        const std::uintmax_t size = fs::file_size(path, ec);
        what += " " + std::to_string(size);
        if (size <= (1u << 20))
            what += " " + std::to_string(std::hash<std::string>{}(ReadFile(path)));
    }
    return what;
}

// Everything below a folder, each entry as Look sees it.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        entries[fs::relative(it->path(), folder).string()] = Look(it->path());
    }
    return entries;
}

// The names beside a file that start with its own: where a writer's stray new file would be.
std::vector<std::string> Strays(const fs::path& file) {
    std::vector<std::string> names;
    std::error_code ec;
    const std::string prefix = file.filename().string() + ".";
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    return names;
}

class HostileFiles : public ::testing::TestWithParam<Use> {
protected:
    void SetUp() override {
        asRoot_ = ::geteuid() == 0;
        if (asRoot_ && std::system("setpriv --help >/dev/null 2>&1") == 0) otherUser_ = "setpriv";
        root_ = sandbox_.path() / "s";
    }

    // A fresh sandbox at the same path every time, so that lines naming it compare.
    void Fresh() {
        fs::remove_all(root_);
        for (const char* folder : {"game/data", "game/config", "game/state", "user"})
            fs::create_directories(root_ / folder);
        // The icon the promotion record names, and the settings document that names it.
        std::string error;
        WriteFile(root_ / "user" / "icon.png",
                  platform::PngCodec().Encode(platform::Pixmap(4, 4), error).value_or(""));
        std::string promotion = kPromotion;
        promotion.replace(promotion.find("ICON"), 4,
                          "file://" + (root_ / "user/icon.png").string());
        WriteFile(root_ / "user" / "promo.json", promotion);
        WriteFile(root_ / "user" / "elsewhere", "someone else's");
        plinkora_test::MakeFifo(root_ / "user" / "pipe");
    }

    // The sandbox handed to the user who runs the program; what the kind needs kept from it
    // stays root's.
    void HandOver(const fs::path& keep) {
        fs::permissions(sandbox_.path(), fs::perms(0755));
        if (!asRoot_) return;
        for (const auto& entry : fs::recursive_directory_iterator(root_))
            ::lchown(entry.path().c_str(), 65534, 65534);
        ::lchown(root_.c_str(), 65534, 65534);
        if (!keep.empty()) ::lchown(keep.c_str(), 0, 0);
    }

    // Puts the hostile thing at file; returns the path as the run names it.
    std::string Place(const Use& use, Kind kind, const fs::path& file) {
        fs::create_directories(file.parent_path());
        const auto device = [&](unsigned minor, const char* real) {
            if (!asRoot_) {
                fs::create_symlink(real, file);
            } else {
                ASSERT_EQ(::mknod(file.c_str(), S_IFCHR | 0666, makedev(1, minor)), 0);
            }
        };
        switch (kind) {
            case Kind::Fifo:
                plinkora_test::MakeFifo(file);
                break;
            case Kind::DevZero:
                // A user-named reader is given the real one; nothing else may ever be.
                if (use.userNamed) return "/dev/zero";
                device(5, "/dev/zero");
                break;
            case Kind::Device:
                device(7, "/dev/full");
                break;
            case Kind::Link:
                fs::create_symlink(root_ / "user" / (use.followsLinks ? "pipe" : "elsewhere"),
                                   file);
                break;
            case Kind::Folder:
                fs::create_directory(file);
                break;
            case Kind::Huge:
                plinkora_test::MakeSparse(file, std::uintmax_t{2} << 30);
                break;
            case Kind::Deep:
                WriteFile(file, std::string(100'000, '[') + std::string(100'000, ']'));
                break;
            case Kind::Unreadable:
                WriteFile(file, use.good);
                fs::permissions(file, asRoot_ ? fs::perms(0600) : fs::perms::none);
                break;
            case Kind::ReadOnlyFolder:
                fs::permissions(file.parent_path(), fs::perms(0555));
                break;
        }
        return file.string();
    }

    Outcome Start(const Use& use, const Words& args, bool other) const {
        const std::string program = use.cli ? PLINKORA_CLI : PLINKORA_PROGRAM;
        Words argv;
        if (other && !otherUser_.empty())
            argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        argv.push_back(program);
        argv.insert(argv.end(), args.begin(), args.end());
        plinkora_test::Environment env{{"HOME", (root_ / "user").string()},
                                       {"PATH", "/usr/bin:/bin"}};
        if (use.window) env.insert({{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
        // A run that has not ended after this long hangs; it is killed and fails the case.
        return plinkora_test::RunProcess(argv.front(), Words(argv.begin() + 1, argv.end()),
                                         plinkora_test::WithSanitizerOptions(std::move(env)),
                                         sandbox_.path(), {.wallSeconds = 10, .cpuSeconds = 10});
    }

    // The run with a good file, or none for a writer: the lines every run prints.
    Outcome Usual(const Use& use, bool other) {
        Fresh();
        const fs::path file = root_ / use.file;
        if (!use.good.empty()) WriteFile(file, use.good);
        HandOver({});
        return Start(use, use.usual ? use.usual(root_) : use.args(root_, file.string()), other);
    }

    plinkora_test::TempDir sandbox_;
    fs::path root_;
    bool asRoot_ = false;
    std::string otherUser_;
};

TEST_P(HostileFiles, EndsAtOnceInOneLineAndLeavesTheFileAsItWas) {
    const Use& use = GetParam();
    std::map<bool, Outcome> usual;
    for (const Kind kind : use.kinds) {
        SCOPED_TRACE(NameOf(kind));
        // Permissions mean something only to another user than root.
        const bool other = kind == Kind::Unreadable || kind == Kind::ReadOnlyFolder;
        if (other && asRoot_ && otherUser_.empty()) {
            std::cout << "[ SKIPPED ] " << NameOf(kind) << ": no setpriv to leave root\n";
            continue;
        }
        if (!usual.count(other)) {
            usual[other] = Usual(use, other);
            ASSERT_FALSE(usual[other].timedOut);
            ASSERT_EQ(usual[other].status, 0) << usual[other].err;
        }

        Fresh();
        const fs::path file = root_ / use.file;
        const std::string named = Place(use, kind, file);
        if (::testing::Test::HasFatalFailure()) return;
        HandOver(kind == Kind::Unreadable       ? file
                 : kind == Kind::ReadOnlyFolder ? file.parent_path()
                                                : fs::path());
        const std::map<std::string, std::string> user = Snapshot(root_ / "user");
        const std::string before = Look(file);
        const Outcome run = Start(use, use.args(root_, named), other);

        ASSERT_FALSE(run.timedOut) << "still running after 10 s; " << run.err;
        EXPECT_LT(run.cpuSeconds, 1.0) << run.err;
        EXPECT_EQ(run.status, kind == Kind::ReadOnlyFolder ? use.failedWrite : use.status)
            << run.err;
        const std::vector<std::string> lines = NewLines(run.err, usual[other].err);
        ASSERT_EQ(lines.size(), 1u) << run.err.substr(0, 2000);
        EXPECT_NE(lines[0].find(use.about), std::string::npos) << lines[0];
        if (kind != Kind::Deep) {
            const std::string name = kind == Kind::DevZero && use.userNamed
                                         ? named
                                         : fs::path(named).filename().string();
            EXPECT_NE(lines[0].find(name), std::string::npos) << lines[0];
        }
        EXPECT_LT(lines[0].size(), 400u);

        // Nothing written outside the data folder, nor through the link.
        if (fs::path(use.file).begin()->string() == "game") {
            EXPECT_EQ(Snapshot(root_ / "user"), user);
        }
        // The hostile thing itself left as it was, and nothing left beside it.
        if (!(kind == Kind::Deep && use.replacesDamaged)) EXPECT_EQ(Look(file), before);
        EXPECT_EQ(Strays(file), std::vector<std::string>{});
        if (kind == Kind::ReadOnlyFolder) fs::permissions(file.parent_path(), fs::perms(0755));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, HostileFiles, ::testing::ValuesIn(Uses()),
                         [](const ::testing::TestParamInfo<Use>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
