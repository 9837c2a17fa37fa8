// What a player reads, through the real binary: the game over's one counted score, the
// review's words and arrows, the rating's thanks, the records' counts and the links' notes.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "platform/sqlite/SqlitePrefsStore.h"
#include "platform/system/Folders.h"

#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

namespace fs = std::filesystem;

// Starts a game from the home screen and makes its single drop with two keys. The drop ends the
// game only on a board stored beforehand, so callers run SaveOneDropFromTheEnd first. The steps
// stop right after Enter, and each caller adds its own wait for the part of the game over it
// reads.
json ToGameOver() {
    return Steps({Until("btPlay", 20.0), Click("btPlay"), Wait(1.0), Key("1"), Key("enter")});
}

// Counts by the words shown, not by label name, so the same number under two different names
// counts as 2. The whole text has to match: "Best 2000" is no hit for "2000".
int Shown(const json& state, const std::string& words) {
    int n = 0;
    for (const json& text : state["text_backdrops"])
        n += text["text"] == words ? 1 : 0;
    return n;
}

TEST(GameOverScreen, TheScoreShowsOnceCountingUpAndTheBestPassedSaysSo) {
    const Sandbox sandbox(10);
    SaveOneDropFromTheEnd(sandbox, 500, 2000);
    // Three dumps: 2.1 seconds after the drop, while the score still counts up; once the replay
    // button can be hit, with the count finished; and after Continue. The first wait has to fall
    // inside the count, or the check for a number under 2000 fails.
    const RunResult run = sandbox.Play(
        Steps({ToGameOver(), Wait(2.1), Dump(), Until("OnClickButtonReplayGameOver", 10.0), Dump(),
               Click("Continue"), Wait(0.5), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    const json& opening = run.lines[0];
    const json& counted = run.lines[1];
    // The final score comes from the saved prefs, so the test does not depend on how many points
    // the drop earns, only on its passing the old best.
    const int score = counted["prefs"]["SCORE"];
    ASSERT_GT(score, 2000);
    // Counting: under the final score, with the best that stood, and nothing else showing it.
    EXPECT_LT(std::stoi(opening["texts"]["textScore"].get<std::string>()), 2000);
    EXPECT_EQ(opening["texts"]["textHScore"], "Best 2000");
    EXPECT_FALSE(opening["texts"].contains("ScoreTx"));
    EXPECT_FALSE(opening["texts"].contains("BestTx"));
    EXPECT_FALSE(opening["texts"].contains("ScoreGameOver"));
    // Counted: the score once, and the best passed.
    EXPECT_EQ(counted["texts"]["textScore"], std::to_string(score));
    // The check on textScore looks at one label; counting by words also catches a second label
    // with the same number under a name the test does not know.
    EXPECT_EQ(Shown(counted, std::to_string(score)), 1);
    EXPECT_EQ(counted["texts"]["textHScore"], "New best!");
    for (const auto& [name, text] : counted["texts"].items()) {
        EXPECT_EQ(text.get<std::string>().find("Score:"), std::string::npos) << name;
        EXPECT_EQ(text.get<std::string>().find("H-Score"), std::string::npos) << name;
    }
    // Play goes on and the game's own score is back.
    EXPECT_EQ(run.lines[2]["texts"]["ScoreTx"], std::to_string(score));
    EXPECT_EQ(run.lines[2]["texts"]["BestLabel"], "Best");
}

// The replay label's box tells where the group of buttons stands: without the continue the
// group closes up round the same middle, replay coming down by half the continue's row.
TEST(GameOverScreen, WithoutTheContinueReplayComesDownByHalfARow) {
    // Plays a whole game in a sandbox of its own and returns the middle height of the Replay
    // label. The checks inside are EXPECT, since gtest's ASSERT macros return without a value and
    // cannot stand in a lambda that returns a number.
    auto replayY = [](bool continueUsed) {
        const Sandbox sandbox(10);
        SaveOneDropFromTheEnd(sandbox, 500, 400);
        sandbox.Store({{"ContinueUsed", continueUsed ? 1 : 0}});
        const RunResult run = sandbox.Play(
            Steps({ToGameOver(), Until("OnClickButtonReplayGameOver", 10.0), Wait(0.3), Dump()}));
        EXPECT_EQ(run.status, 0) << run.err;
        // Proves that the stored flag took the continue away or left it there; otherwise the two
        // heights could come from the same layout and their difference would mean nothing.
        EXPECT_EQ(run.last()["texts"].contains("Continue/Label"), !continueUsed);
        for (const json& text : run.last()["text_backdrops"]) {
            if (text["text"] == "Replay")
                return (text["box"][1].get<double>() + text["box"][3].get<double>()) / 2;
        }
        // Marks the test failed without leaving the lambda, which then still needs a number to
        // return.
        ADD_FAILURE() << "no Replay label";
        return 0.0;
    };
    // Heights grow upwards, so the group with the continue has the larger value for Replay. Half a
    // row is 92, which makes the whole row 184.
    EXPECT_NEAR(replayY(false) - replayY(true), 92.0, 0.5);
}

// Which buttons Tab reaches on the review: the arrows only where they lead somewhere.
std::set<std::string> Ring(const std::vector<json>& states) {
    // A set, because Tab goes round: three presses over two buttons land on one of them twice, and
    // only the names matter.
    std::set<std::string> names;
    for (const json& state : states) {
        if (!state["keys"]["focus"].is_null()) names.insert(state["keys"]["focus"]);
    }
    return names;
}

TEST(ReviewArrows, AreOffAtTheFirstAndTheLastDrop) {
    const Sandbox sandbox(10);
    SaveOneDropFromTheEnd(sandbox, 500, 400);
    // Cells are stored from zero and shown from one: the bar stored at 4, 4 is read below as row
    // 5, column 5.
    sandbox.StoreDrops({{'I', 4, 4}, {'_', 8, 2}, {'o', 2, 6}});
    // The review has three controls at most: close, previous and next. Three Tabs are therefore
    // enough to reach an arrow that should be off.
    const json tabs = Steps({Key("tab"), Dump(), Key("tab"), Dump(), Key("tab"), Dump()});
    const RunResult run =
        sandbox.Play(Steps({ToGameOver(), Until("OnButtonReview", 10.0), Click("OnButtonReview"),
                            Wait(0.6), Key("left"), Key("left"), Key("left"), Key("left"), Dump(),
                            tabs, Key("escape"), Click("OnButtonReview"), Wait(0.6), Key("right"),
                            Key("right"), Key("right"), Key("right"), Dump(), tabs}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 8u);
    // Four drops: the three stored and the one that ended the game.
    EXPECT_EQ(run.lines[0]["texts"]["ReviewStep"], "Drop 1 of 4");
    EXPECT_TRUE(run.lines[0]["texts"]["ReviewDetail"].get<std::string>().starts_with(
        "You played the 3-tall bar at row\u00A05, column\u00A05.\n"))
        << run.lines[0]["texts"]["ReviewDetail"];
    EXPECT_EQ(Ring({run.lines.begin() + 1, run.lines.begin() + 4}),
              (std::set<std::string>{"CloseReview", "ReviewNext"}));
    EXPECT_EQ(run.lines[4]["texts"]["ReviewStep"], "Drop 4 of 4");
    EXPECT_EQ(Ring({run.lines.begin() + 5, run.lines.end()}),
              (std::set<std::string>{"CloseReview", "ReviewPrevious"}));
}

TEST(ReviewArrows, AGameOfOneDropHasNeither) {
    const Sandbox sandbox(10);
    // No drops are stored here, so the one that ends the game is the whole review, its first and
    // last drop at once, and both arrows are off.
    SaveOneDropFromTheEnd(sandbox, 500, 400);
    const RunResult run =
        sandbox.Play(Steps({ToGameOver(), Until("OnButtonReview", 10.0), Click("OnButtonReview"),
                            Wait(0.6), Dump(), Key("tab"), Dump(), Key("tab"), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.lines[0]["texts"]["ReviewDetail"],
              "You played the single cell at row\u00A01, column\u00A01.\nThat was the best "
              "spot.");
    EXPECT_EQ(Ring({run.lines.begin() + 1, run.lines.end()}),
              (std::set<std::string>{"CloseReview"}));
}

TEST(RatingPanel, ThanksThePlayerBeforeItClosesAndAsksAgainNextTime) {
    const Sandbox sandbox(10);
    // One frame after the star the thanks must already show with the panel still open; 0.6 seconds
    // later the panel must be gone. Opening it again checks that the note went back to its prompt
    // and did not keep the thanks.
    const RunResult run = sandbox.Play(
        Steps({Until("btPlay", 20.0), Click("btRate"), Wait(0.4), Dump(), Click("buttonStar3"),
               Frames(1), Dump(), Wait(0.6), Dump(), Click("btRate"), Wait(0.4), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_EQ(run.lines[0]["texts"]["RateNote"], "Tap a star to rate it.");
    EXPECT_EQ(run.lines[1]["texts"]["RateNote"], "Thanks for rating!");
    EXPECT_TRUE(Has(run.lines[1]["panels"], "PanelRate"));
    EXPECT_FALSE(Has(run.lines[2]["panels"], "PanelRate"));
    EXPECT_EQ(run.lines[3]["texts"]["RateNote"], "Tap a star to rate it.");
}

// Writes finished games straight into the database the game will read, so no game has to be
// played. The board size picks the file name and is stored in each row too, so both come from the
// sandbox. Call it before the game starts.
void StoreGames(const Sandbox& sandbox, const std::vector<std::pair<int, int>>& games) {
    const auto data = platform::Folders::Under(sandbox.root()).Data();
    fs::create_directories(data);
    platform::SqlitePrefsStore store(data / platform::SqlitePrefsStore::FileName(sandbox.size()));
    for (const auto& [score, drops] : games) {
        platform::GameRow row;
        row.size = sandbox.size();
        row.score = score;
        row.drops = drops;
        store.AppendGame(row);
    }
    // The rows have to be in the file before the game, a separate process, opens it.
    store.Flush();
}

TEST(RecordsWords, OneGameIsTheLastGameAndOneDropIsADrop) {
    struct Case {
        std::vector<std::pair<int, int>> games;
        const char* plot;
        const char* longest;
    };
    // The second case holds games of one and two drops: the longest is 2, so both the plot's title
    // and the record turn plural.
    const Case cases[] = {
        {{{40, 1}}, "last game", "1 drop"},
        {{{40, 1}, {90, 2}}, "last 2 games", "2 drops"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plot);
        const Sandbox sandbox(10);
        StoreGames(sandbox, c.games);
        const RunResult run =
            sandbox.Play(Steps({Until("btRank"), Click("btRank"), Wait(0.6), Dump()}));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.last()["texts"]["PlotGames"], c.plot);
        EXPECT_EQ(run.last()["texts"]["RecordLongest"], c.longest);
    }
}

// The links in a window (SDL's dummy video driver) with a PATH of our making: one without
// xdg-open, one whose xdg-open only notes what it was given. No real browser is ever asked.
class Links : public ::testing::Test {
protected:
    // Goes through a shell because the run needs its own environment: the assignments before the
    // command hold only for the game and what it starts. The script's stream is a temporary,
    // closed at the end of its statement, so the file is complete before the game reads it.
    RunResult PressPrivacy(const fs::path& path) {
        const auto script = sandbox.root() / "links.json";
        std::ofstream(script) << Steps({Until("btPlay", 20.0), Click("btSetting"), Wait(0.6),
                                        Click("PP"), Frames(2), Dump()})
                                     .dump();
        return sandbox.Shell("PATH=" + Sandbox::Quote(path.string()) +
                             " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                             sandbox.CommandLine({"--window", "540x960", "--script",
                                                  script.string(), "--ads", "off"}));
    }
    const Sandbox sandbox{10};
};

TEST_F(Links, WithNoBrowserTheSettingsAndTheLogSaySo) {
    // An empty folder as the entire PATH: xdg-open cannot be found even on a machine that has it.
    const fs::path empty = sandbox.root() / "no-browser";
    fs::create_directories(empty);
    const RunResult run = PressPrivacy(empty);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.last()["texts"]["LinkToast"], "No web browser here to open the page.");
    EXPECT_NE(run.err.find("No web browser to open https://orvia.games/plinkora/privacy"),
              std::string::npos)
        << run.err;
}

TEST_F(Links, WithABrowserTheLinkIsHandedToItAndSaidSo) {
    const fs::path bin = sandbox.root() / "bin";
    fs::create_directories(bin);
    const fs::path noted = sandbox.root() / "opened.txt";
    const fs::path launcher = bin / "xdg-open";
    // The script works with only its own folder on the PATH, since the shell is named by its full
    // path and echo is built into it. It appends, so a second call would not wipe out the first.
    std::ofstream(launcher) << "#!/bin/sh\necho \"$@\" >> " << Sandbox::Quote(noted.string())
                            << "\n";
    // A new file has no execute permission, and without it the launcher could not be run.
    fs::permissions(launcher, fs::perms::owner_all);
    const RunResult run = PressPrivacy(bin);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.last()["texts"]["LinkToast"], "Opening in your browser...");
    // The launcher runs beside the game; give it a moment.
    std::string opened;
    // Waits up to 5 seconds, 50 tries of 100 ms, and stops at the first text found. The file is
    // opened afresh each time, as it may not exist yet; a failed read leaves the string empty.
    for (int i = 0; i < 50 && opened.empty(); ++i) {
        std::ifstream(noted) >> opened;
        if (opened.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(opened, "https://orvia.games/plinkora/privacy");
}

// Headless there is nothing to open a link with at all.
TEST(LinksHeadless, SayThereIsNoBrowser) {
    const Sandbox sandbox(10);
    const RunResult run = sandbox.Play(Steps({Until("btPlay", 20.0), Click("btSetting"), Wait(0.6),
                                              Click("MoreGame"), Frames(2), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.last()["texts"]["LinkToast"], "No web browser here to open the page.");
    // The player reads the same note as in a window without a browser, but the log words it
    // differently.
    EXPECT_NE(run.err.find("cannot open"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace plinkora::e2e
