// The settings' board-size button: the game switches to the other size at once, each size
// with its own saved game, records and one-instance lock, and the next start without
// --board-size opens the size chosen last.
#include <fstream>

#include "platform/sqlite/SqlitePrefsStore.h"
#include "platform/system/Folders.h"

#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

namespace fs = std::filesystem;
using Slot = Sandbox::Slot;

fs::path StoreFile(const Sandbox& sandbox, int size) {
    return platform::Folders::Under(sandbox.root()).Data() /
           platform::SqlitePrefsStore::FileName(size);
}

fs::path ChoiceFile(const Sandbox& sandbox) {
    return platform::Folders::Under(sandbox.root()).Config() / "board-size";
}

// The binary on the sandbox's folder without --board-size.
RunResult RunWithoutSize(const Sandbox& sandbox, const std::vector<std::string>& args) {
    std::string command =
        Sandbox::Quote(PLINKORA_BINARY) + " --data-dir " + Sandbox::Quote(sandbox.root().string());
    for (const std::string& arg : args)
        command.append(" ").append(Sandbox::Quote(arg));
    return sandbox.Shell(command);
}

json SwitchSteps() {
    return Steps({Until("btPlay", 20.0), Click("btSetting"), Wait(0.6), Dump(),
                  Click("OnButtonBoardSize"), Wait(2.0), Dump()});
}

void OneFinishedGame(const fs::path& file, int size, int score) {
    platform::SqlitePrefsStore store(file);
    platform::GameRow row;
    row.size = size;
    row.score = score;
    row.drops = 3;
    store.AppendGame(row);
    store.Flush();
}

// A game in progress on each size, and one finished game of each; the switch brings up the
// other size's game as it was left, and back.
TEST(BoardSize, TheButtonSwitchesToTheOtherSizesOwnGameAtOnce) {
    const Sandbox ten(10);
    const Sandbox eight(8);
    // Both sandboxes' stores in one folder: the ten's.
    ten.SaveGame({"..", "3"}, {Slot{'o', true, 2}, Slot{'L', true, 5}, Slot{'.', false, -1}}, 40,
                 900);
    OneFinishedGame(StoreFile(ten, 10), 10, 900);
    fs::create_directories(StoreFile(ten, 8).parent_path());
    eight.SaveGame({"", "", "4444"}, {Slot{'i', true, 1}, Slot{'.', false, -1}, Slot{'-', true, 0}},
                   77, 300);
    fs::copy_file(StoreFile(eight, 8), StoreFile(ten, 8));
    OneFinishedGame(StoreFile(ten, 8), 8, 300);
    OneFinishedGame(StoreFile(ten, 8), 8, 120);

    const json back = Steps({Click("OnButtonBoardSize"), Wait(2.0), Dump()});
    const json records =
        Steps({Click("CloseSetting"), Wait(0.6), Click("btRank"), Wait(0.6), Dump(),
               Click("CloseRecords"), Wait(0.6), Click("btSetting"), Wait(0.6)});
    const RunResult run = ten.Play(Steps({SwitchSteps(), records, back}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 4u);
    const json& before = run.lines[0];
    const json& switched = run.lines[1];
    EXPECT_EQ(before["geometry"]["n"], 10);
    EXPECT_EQ(before["texts"]["OnButtonBoardSize/Label"], "10 \u00D7 10");
    EXPECT_EQ(switched["geometry"]["n"], 8);
    EXPECT_EQ(switched["texts"]["OnButtonBoardSize/Label"], "8 \u00D7 8");
    // The settings stay open on the new board, over its home screen.
    EXPECT_TRUE(Has(switched["panels"], "SettingPanel"));
    EXPECT_TRUE(Has(switched["panels"], "HomePanel"));
    // The 8 x 8 game as it was left, its score and best with it.
    EXPECT_EQ(switched["engine_score"], 77);
    EXPECT_EQ(switched["prefs"]["BestScore"], 300);
    EXPECT_EQ(Rows(switched["board_view"])[2], "####....");
    EXPECT_EQ(switched["prefs"]["numberPiece0"], "i");
    // Its records: the two 8 x 8 games.
    EXPECT_EQ(run.lines[2]["texts"]["RecordPlayed"], "2");
    EXPECT_EQ(run.lines[2]["texts"]["RecordBest"], "300");
    // And back to the 10 x 10 game.
    const json& returned = run.lines[3];
    EXPECT_EQ(returned["geometry"]["n"], 10);
    EXPECT_EQ(returned["engine_score"], 40);
    EXPECT_EQ(Rows(returned["board_view"])[1], "#.........");
    EXPECT_EQ(returned["prefs"]["numberPiece1"], "L");
    // The choice is not one of either store's keys.
    for (const json& state : run.lines) {
        for (const auto& [key, value] : state["prefs"].items())
            EXPECT_EQ(key.find("oard"), std::string::npos) << key;
    }
}

TEST(BoardSize, TheNextStartOpensTheSizeChosenUnlessTheCommandLineSaysOtherwise) {
    const Sandbox sandbox(10);
    EXPECT_FALSE(fs::exists(ChoiceFile(sandbox)));
    // Switched, then played: the drop is the 8 x 8 store's.
    const RunResult played = sandbox.Play(
        Steps({SwitchSteps(), Click("CloseSetting"), Wait(0.6), Click("btPlay"), Wait(1.0),
               json{{"key", "1"}}, json{{"key", "enter"}}, Wait(0.5), Dump()}));
    ASSERT_EQ(played.status, 0) << played.err;
    const int score = played.last()["engine_score"];
    EXPECT_GT(score, 0);
    EXPECT_EQ(RunWithoutSize(sandbox, {"--board-size", "8", "prefs", "get", "SCORE"}).out,
              std::to_string(score) + "\n");
    EXPECT_EQ(sandbox.Run({"prefs", "get", "SCORE"}).out, "0\n");
    std::ifstream choice(ChoiceFile(sandbox));
    std::string kept;
    std::getline(choice, kept);
    EXPECT_EQ(kept, "8");

    const json dump = Steps({Until("btPlay", 20.0), Dump()});
    const auto script = sandbox.root() / "dump.json";
    std::ofstream(script) << dump.dump();
    const RunResult chosen =
        RunWithoutSize(sandbox, {"--headless", "--script", script.string(), "--seed", "1"});
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_EQ(chosen.last()["geometry"]["n"], 8);
    // --board-size wins, and leaves the choice as it was.
    const RunResult given = sandbox.Play(dump);
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(given.last()["geometry"]["n"], 10);
    EXPECT_EQ(RunWithoutSize(sandbox, {"--headless", "--script", script.string()})
                  .last()["geometry"]["n"],
              8);
    // The commands work on the chosen size's store too.
    EXPECT_EQ(RunWithoutSize(sandbox, {"records", "--json"}).last()["size"], 8);

    // A choice file that holds something else opens the 10 x 10 board, with one line.
    std::ofstream(ChoiceFile(sandbox)) << "12\n";
    const RunResult odd =
        RunWithoutSize(sandbox, {"--headless", "--script", script.string(), "--seed", "1"});
    ASSERT_EQ(odd.status, 0) << odd.err;
    EXPECT_EQ(odd.last()["geometry"]["n"], 10);
    EXPECT_NE(odd.err.find("is not 8 or 10"), std::string::npos) << odd.err;
}

// Another plinkora playing the 8 x 8 board holds its store: the switch is refused on screen
// and in the log, and the game stays as it is.
TEST(BoardSize, TheOtherSizeOpenElsewhereIsRefusedAndSaidSo) {
    const Sandbox sandbox(10);
    fs::create_directories(StoreFile(sandbox, 8).parent_path());
    platform::SqlitePrefsStore running(StoreFile(sandbox, 8));
    ASSERT_TRUE(running.durable());

    const RunResult run = sandbox.Play(SwitchSteps());
    ASSERT_EQ(run.status, 0) << run.err;
    const json& after = run.last();
    EXPECT_EQ(after["geometry"]["n"], 10);
    EXPECT_EQ(after["texts"]["LinkToast"], "The 8 \u00D7 8 board is open in another Plinkora.");
    EXPECT_TRUE(Has(after["panels"], "SettingPanel"));
    EXPECT_NE(run.err.find("in use by another running plinkora"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(ChoiceFile(sandbox)));
}

}  // namespace
}  // namespace plinkora::e2e
