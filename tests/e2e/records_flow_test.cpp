// The records panel behind the home screen's trophy, on a store holding a known history.
#include "platform/sqlite/SqlitePrefsStore.h"
#include "platform/system/Folders.h"

#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

// Writes a made-up history straight into the store, then opens the records panel in the real
// program and reads its figures from a state dump. StoreGames fills the file that belongs to the
// sandbox's board size, and its store object is gone before the run starts, since a store still
// held open would turn the program away. One test expects figures worked out from three games, the
// other has no history at all.
void StoreGames(const Sandbox& sandbox, const std::vector<std::array<int, 4>>& games) {
    const auto data = platform::Folders::Under(sandbox.root()).Data();
    std::filesystem::create_directories(data);
    platform::SqlitePrefsStore store(data / platform::SqlitePrefsStore::FileName(sandbox.size()));
    for (const auto& [size, score, drops, lines] : games) {
        platform::GameRow row;
        row.size = size;
        row.score = score;
        row.drops = drops;
        row.lines = lines;
        store.AppendGame(row);
    }
    // The best score is a preference of its own: 1200 is above the scores of the 8x8 games, so the
    // panel cannot have taken it from them.
    store.Set("BestScore", platform::PrefValue(std::in_place_type<std::int32_t>, 1200));
    store.Flush();
}

TEST(RecordsFlow, ThePanelShowsTheFiguresAndPlotOfTheBoardsSize) {
    Sandbox sandbox(8);
    // Size, score, drops, lines; the 10x10 game lives in this file only by mistake and is
    // left out of an 8x8 panel.
    StoreGames(sandbox,
               {{8, 300, 40, 5}, {8, 120, 20, 1}, {10, 9999, 900, 80}, {8, 1000, 160, 30}});
    const RunResult run =
        sandbox.Play(Steps({Until("btRank"), Click("btRank"), Wait(0.6), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json& texts = run.last()["texts"];
    // Of the three 8x8 games, the mean is 1420 / 3 = 473.3, the median is the middle of 120, 300
    // and 1000, and the lines are 5 + 1 + 30 = 36.
    const std::map<std::string, std::string> expected = {
        {"RecordBest", "1200"},    {"RecordPlayed", "3"}, {"RecordMean", "473.3"},
        {"RecordMedian", "300.0"}, {"RecordLines", "36"}, {"RecordLongest", "160 drops"},
        {"PlotTop", "1000"},       {"PlotMiddle", "500"}, {"PlotGames", "last 3 games"},
    };
    for (const auto& [name, text] : expected)
        EXPECT_EQ(texts.value(name, "(missing)"), text) << name;
    EXPECT_FALSE(texts.contains("RecordsEmpty"));
    EXPECT_TRUE(Has(run.last()["panels"], "RecordsPanel"));
}

TEST(RecordsFlow, AnEmptyHistorySaysSo) {
    Sandbox sandbox(10);
    const RunResult run =
        sandbox.Play(Steps({Until("btRank"), Click("btRank"), Wait(0.6), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json& texts = run.last()["texts"];
    EXPECT_EQ(texts.value("RecordsEmpty", ""), "No finished game yet");
    EXPECT_EQ(texts.value("RecordPlayed", ""), "0");
    // With no game to measure, the longest is a dash and not "0 drops".
    EXPECT_EQ(texts.value("RecordLongest", ""), "-");
}

}  // namespace
}  // namespace plinkora::e2e
