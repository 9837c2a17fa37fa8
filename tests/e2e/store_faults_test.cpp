// The program against a hostile data folder: a second instance, a full disk, a store it may
// not read, a folder it may not write. Permissions are tested as an unprivileged user (root
// passes every check) and the full disk on a small private tmpfs; a case that cannot be set
// up here is skipped and says why.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

namespace fs = std::filesystem;
using Slot = Sandbox::Slot;

// Builds the path from the same folder and file name functions as the program's own code, so the
// tests act on the very file the program opens.
fs::path StoreOf(const Sandbox& sandbox) {
    return platform::Folders::Under(sandbox.root()).Data() /
           platform::SqlitePrefsStore::FileName(sandbox.size());
}

// A file that cannot be opened gives an empty string and no error, so callers must read while they
// still have permission.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts lines and not occurrences: a line holding the part twice counts once.
int LinesWith(const std::string& text, const std::string& part) {
    std::istringstream lines(text);
    int n = 0;
    for (std::string line; std::getline(lines, line);)
        n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

// Leaves a game with score 40 and best 4918, two values far enough apart not to be confused. Rows
// may be shorter than the board; the rest of the row is empty.
void SaveSmallGame(const Sandbox& sandbox) {
    sandbox.SaveGame({"", "", "..333", "..3"},
                     {Slot{'o', true, 2}, Slot{'L', true, 5}, Slot{'.', false, -1}}, 40, 4918);
}

TEST(SecondInstance, SaysSoInOneLineAndLeavesTheRunningGameAlone) {
    const Sandbox sandbox(10);
    SaveSmallGame(sandbox);
    // This test process is the running instance.
    platform::SqlitePrefsStore running(StoreOf(sandbox));
    // The test means nothing unless this object really holds the store, so it stops here
    // otherwise. The object lives to the end of the test and keeps its hold through all the runs
    // below.
    ASSERT_TRUE(running.durable());

    const RunResult game = sandbox.Play(Steps({PressPlay(), Frames(5)}), {"--dump-state"});
    EXPECT_EQ(game.status, 1);
    EXPECT_EQ(LinesWith(game.err, "in use by another running plinkora"), 1) << game.err;
    EXPECT_TRUE(game.out.empty()) << game.out;

    // A command that writes is refused just as the game is.
    const RunResult set = sandbox.Run({"prefs", "set", "SCORE", "int", "7"});
    EXPECT_EQ(set.status, 1);
    EXPECT_EQ(LinesWith(set.err, "in use by another running plinkora"), 1) << set.err;

    // Commands that only read still work while the store is held, and they see the saved score.
    const RunResult get = sandbox.Run({"prefs", "get", "SCORE"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "40\n");
    EXPECT_EQ(sandbox.Run({"prefs", "list"}).status, 0);
    // The instance holding the store still sees 40, so the refused write of 7 never arrived.
    EXPECT_EQ(std::get<std::int32_t>(*running.Find("SCORE")), 40);
}

TEST(DamagedValues, ABestBelowTheScoreIsRaisedToItByTheNextRun) {
    const Sandbox sandbox(10);
    // Score 500 with best 100 is a pair that play cannot produce, as the best is at least the
    // score.
    sandbox.SaveGame({"", "", "..333", "..3"},
                     {Slot{'o', true, 2}, Slot{'L', true, 5}, Slot{'.', false, -1}}, 500, 100);
    const RunResult run = sandbox.Play(Steps({PressPlay(), Frames(3)}), {"--dump-state"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.last()["texts"]["BestTx"], "500");
    // Read by a new process: the raised value was stored and not just displayed.
    EXPECT_EQ(sandbox.Run({"prefs", "get", "BestScore"}).out, "500\n");
}

// Runs the binary as user 65534 when this process is root; as itself otherwise.
class Unprivileged : public ::testing::Test {
protected:
    // The choice is made before each test. An ordinary user leaves the wrapper empty, and the
    // commands then run unchanged.
    void SetUp() override {
        if (geteuid() != 0) return;
        // Trying the tool's help first tells a missing tool apart from a failure of the program
        // under test.
        if (std::system("setpriv --help >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "running as root without setpriv: permissions cannot be tested";
        }
        // The space at the end matters, since the command line is appended directly.
        wrapper_ = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    // Writes the script itself and goes through the shell, because the wrapper has to stand in
    // front of the whole command. The state is always dumped at exit, so callers can look at the
    // last line even after a failed save.
    RunResult RunAs(const Sandbox& sandbox, const json& steps,
                    std::vector<std::string> options = {}) const {
        std::ofstream(sandbox.root() / "script.json") << steps.dump();
        std::vector<std::string> args = {
            "--headless", "--script", (sandbox.root() / "script.json").string(),
            "--seed",     "1",        "--dump-state"};
        args.insert(args.end(), options.begin(), options.end());
        return sandbox.Shell(wrapper_ + sandbox.CommandLine(args));
    }
    // The whole sandbox readable and searchable by anyone, and nothing in it writable but
    // by its owner (root or this user): the unprivileged run may only read.
    static void OpenForReading(const Sandbox& sandbox) {
        for (const auto& entry : fs::recursive_directory_iterator(sandbox.root())) {
            fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0755) : fs::perms(0644));
        }
        // The iterator visits what is inside the root but not the root itself, and another user
        // could not enter without this.
        fs::permissions(sandbox.root(), fs::perms(0755));
    }
    // Sorted, because a directory is listed in no fixed order and the lists are compared as a
    // whole.
    static std::vector<std::string> Names(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string wrapper_;
};

TEST_F(Unprivileged, AStoreItMayNotReadIsReportedAndKept) {
    const Sandbox sandbox(10);
    SaveSmallGame(sandbox);
    OpenForReading(sandbox);
    const fs::path store = StoreOf(sandbox);
    // Taken while the file can still be read; the next step removes that permission.
    const std::string before = ReadBytes(store);
    // Root's own file, or this user's own file with no permission for anyone.
    fs::permissions(store, geteuid() == 0 ? fs::perms(0600) : fs::perms::none);
    const std::vector<std::string> files = Names(store.parent_path());
    const RunResult run = RunAs(sandbox, Steps({PressPlay(), Frames(3)}));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Permission denied"), std::string::npos) << run.err;
    // A store that cannot be read must not be mistaken for a broken one, which would call for
    // different treatment.
    EXPECT_EQ(run.err.find("damaged"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("was not saved"), std::string::npos) << run.err;
    // The run fails with status 1 but the game still plays to its end and dumps its state, notice
    // included.
    ASSERT_FALSE(run.lines.empty()) << run.err;
    EXPECT_EQ(run.last()["texts"]["SaveNotice"], "Not being saved: no permission to use the store");
    // Nothing moved aside, nothing written: the player's file is exactly as it was.
    const RunResult get = sandbox.Shell(wrapper_ + sandbox.CommandLine({"prefs", "get", "SCORE"}));
    EXPECT_EQ(get.status, 1);
    EXPECT_NE(get.err.find("no permission to read the store"), std::string::npos) << get.err;

    // The same names as before: no new file beside the store and none renamed.
    EXPECT_EQ(Names(store.parent_path()), files);
    // An ordinary user took its own permission away above and needs it back to compare the bytes.
    fs::permissions(store, fs::perms(0600));
    EXPECT_TRUE(ReadBytes(store) == before);
}

TEST_F(Unprivileged, TheNoticeReadsOverTheAdvertBannerWhoseStripItShares) {
    const Sandbox sandbox(10);
    SaveSmallGame(sandbox);
    const fs::path ads = sandbox.root() / "ads.json";
    // The advert network answers after 0.1 s, so the banner is up well within the 60 frames
    // played.
    std::ofstream(ads) << R"({"latency": 0.1})";
    OpenForReading(sandbox);
    const fs::path store = StoreOf(sandbox);
    // Started as root, the program runs as another user and cannot write anyway. Otherwise it owns
    // the folder, and the write permission has to be taken away.
    if (geteuid() != 0) fs::permissions(store.parent_path(), fs::perms(0555));

    const RunResult run =
        RunAs(sandbox, Steps({PressPlay(), Frames(60)}), {"--ad-network", ads.string()});
    // Restored before the assertions, as a failing one leaves the test at once.
    if (geteuid() != 0) fs::permissions(store.parent_path(), fs::perms(0755));
    ASSERT_FALSE(run.lines.empty()) << run.err;
    const json& state = run.last();
    bool banner = false;
    for (const json& overlay : state["overlays"])
        banner = banner || overlay["name"] == "AdBanner";
    // Without a banner the notice would be uncovered for the wrong reason, so the test stops here.
    ASSERT_TRUE(banner) << "no banner to draw over: " << state["overlays"];
    const std::string notice = state["texts"]["SaveNotice"];
    // A search that may match only at position 0 is a test for the prefix; the reason after it is
    // left open.
    ASSERT_EQ(notice.rfind("Not being saved: ", 0), 0u) << notice;
    int found = 0;
    for (const json& text : state["text_backdrops"]) {
        if (text["text"] != notice) continue;
        ++found;
        EXPECT_FALSE(text["covered"]) << "the banner hides it: " << text;
    }
    // Exactly one match also proves that the loop checked something: with none, it would have
    // passed in silence.
    EXPECT_EQ(found, 1) << state["text_backdrops"];
}

TEST_F(Unprivileged, AReadOnlyFolderShowsTheSavedGameAndSavesNothing) {
    const Sandbox sandbox(10);
    SaveSmallGame(sandbox);
    OpenForReading(sandbox);
    const fs::path store = StoreOf(sandbox);
    // The owner could still write, so both the folder and the file are made read-only; for root
    // the change of user is enough.
    if (geteuid() != 0) {
        fs::permissions(store.parent_path(), fs::perms(0555));
        fs::permissions(store, fs::perms(0444));
    }
    const std::string before = ReadBytes(store);

    const RunResult run = RunAs(sandbox, Steps({PressPlay(), Frames(3)}));
    if (geteuid() != 0) fs::permissions(store.parent_path(), fs::perms(0755));
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("read-only"), std::string::npos) << run.err;
    ASSERT_FALSE(run.lines.empty()) << run.err;
    const json& state = run.last();
    // The saved row "..333" comes back as three filled cells from column 2 on, padded to the ten
    // cells of the board.
    EXPECT_EQ(Rows(state["board_view"])[2], "..###.....");
    EXPECT_EQ(Rows(state["engine_board"])[3], "..#.......");
    EXPECT_EQ(state["engine_score"], 40);
    EXPECT_EQ(state["texts"]["BestTx"], "4918");
    EXPECT_EQ(state["tray"][0]["letter"], "o");
    EXPECT_EQ(state["texts"]["SaveNotice"], "Not being saved: the store is read-only");
    // The game was shown from the store without changing a byte of it.
    EXPECT_TRUE(ReadBytes(store) == before);
}

// Runs commands in a private mount namespace with a tmpfs of `size` at the sandbox's data
// folder; false when this machine allows neither.
bool TmpfsAvailable() {
    // Tries the same kind of mount in a namespace of its own, which vanishes with the shell, so
    // the machine's /mnt is left as it was.
    return std::system(
               "unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs /mnt' "
               ">/dev/null 2>&1") == 0;
}
// Everything that needs the small disk must be in the body, because the mount and its files are
// gone when this shell ends. The path is quoted for the inner shell and then once more, with the
// whole command, for the outer one.
std::string OnTmpfs(const Sandbox& sandbox, const std::string& size, const std::string& body) {
    const fs::path data = platform::Folders::Under(sandbox.root()).Data();
    // A mount needs an existing folder to cover.
    fs::create_directories(data);
    return "unshare -m sh -c " + Sandbox::Quote("mount -t tmpfs -o size=" + size + " tmpfs " +
                                                Sandbox::Quote(data.string()) + " && " + body);
}

TEST(FullDisk, ALongRunOnASmallDiskKeepsEveryDropAndTheBest) {
    if (!TmpfsAvailable()) GTEST_SKIP() << "no private tmpfs can be mounted here";
    const Sandbox sandbox(10);
    // Both commands share one mount, so the second reads what the first one saved. It runs only if
    // the first succeeded.
    const RunResult run = sandbox.Shell(
        OnTmpfs(sandbox, "2m",
                sandbox.CommandLine({"--headless", "--autoplay", "1000", "--seed", "3"}) + " && " +
                    sandbox.CommandLine({"prefs", "get", "BestScore"})));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u) << run.out;
    EXPECT_EQ(run.lines[0]["drops"], 1000);
    // The second line is the bare number printed by "prefs get", parsed as JSON and compared with
    // the best that the run reported.
    EXPECT_EQ(run.lines[1], run.lines[0]["best"]);
    EXPECT_EQ(run.err.find("cannot save"), std::string::npos) << run.err;
}

TEST(FullDisk, ARunThatCannotSaveShowsItAndEndsInFailure) {
    if (!TmpfsAvailable()) GTEST_SKIP() << "no private tmpfs can be mounted here";
    const Sandbox sandbox(10);
    const std::string data = platform::Folders::Under(sandbox.root()).Data().string();
    // A first run makes the store; then the disk is filled to the last byte.
    const std::string fill =
        "cat /dev/zero > " + Sandbox::Quote(data + "/filler") + " 2>/dev/null; ";
    const RunResult run =
        sandbox.Shell(OnTmpfs(sandbox, "1m",
                              sandbox.CommandLine({"--headless", "--frames", "5"}) + " && " + fill +
                                  sandbox.CommandLine({"--headless", "--autoplay", "12", "--seed",
                                                       "3", "--dump-state"})));
    // The status is that of the last command, the run on the full disk.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("the disk is full"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("was not saved"), std::string::npos) << run.err;
    ASSERT_EQ(run.lines.size(), 2u) << run.out;
    // All twelve drops are played although none can be saved: a full disk stops the saving and not
    // the game.
    EXPECT_EQ(run.lines[0]["drops"], 12);
    EXPECT_EQ(run.lines[1]["texts"]["SaveNotice"], "Not being saved: the disk is full");
}

}  // namespace
}  // namespace plinkora::e2e
