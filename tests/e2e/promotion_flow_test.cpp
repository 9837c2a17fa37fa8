// The cross-promotion in the real binary: a settings document with local pictures fills the
// home overlay's button and, once play has closed the overlay, the panel over the game; the
// back key closes the panel before it reaches the quit dialog; the next start rebuilds the
// list from the cached copy.
#include "platform/png/PngCodec.h"
#include "platform/widgets/Sprite.h"
#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

// Returns the bytes of a one-colour PNG of the given size, ready to be written to a file. If
// encoding fails, value() throws and the test ends there.
std::string Picture(int width, int height) {
    platform::Pixmap pixmap(width, height);
    for (std::uint32_t& pixel : pixmap.pixels)
        pixel = 0x40a0e0ffu;
    std::string error;
    return platform::PngCodec().Encode(pixmap, error).value();
}

// Reads the names of the logged events in file order, one JSON object per line. Without a log file
// the list is empty; a line that is not JSON throws.
std::vector<std::string> Events(const Sandbox& sandbox) {
    std::vector<std::string> events;
    std::ifstream in(sandbox.root() / "data" / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
        events.push_back(json::parse(line)["event"]);
    return events;
}

bool Open(const json& state, const std::string& panel) {
    const json& panels = state["panels"];
    return std::find(panels.begin(), panels.end(), panel) != panels.end();
}

TEST(Promotion, ASettingsDocumentFillsTheButtonAndThePanelWhichTheBackKeyCloses) {
    const Sandbox sandbox(10);
    const auto pictures = sandbox.root() / "pictures";
    std::filesystem::create_directories(pictures);
    // Binary mode keeps the PNG bytes as they are. Both streams are temporaries, closed before the
    // game starts and reads the pictures.
    std::ofstream(pictures / "icon.png", std::ios::binary) << Picture(64, 64);
    std::ofstream(pictures / "full.png", std::ios::binary) << Picture(200, 160);
    const std::string base = "file://" + pictures.string();
    json records = json::array();
    for (const char* name : {"Sky Tiles", "Moss Garden"}) {
        // The id also names the cached pictures checked below: "Sky Tiles" gets "sky", and its
        // icon lands in Apps/sky.png.
        const std::string id = name[0] == 'S' ? "sky" : "moss";
        records.push_back({{"name", name},
                           {"link", "market://details?id=com.example." + id},
                           {"image", base + "/icon.png"},
                           {"full_image", base + "/full.png"},
                           {"id", id},
                           {"package", "com.example." + id},
                           {"score", 1}});
    }
    const auto document = sandbox.root() / "settings.json";
    std::ofstream(document) << json{
        {"ShowCross", 1},
        {"ShowCrossIngame", 1},
        {"ShowAd", 0},
        {"AppPromotion", records}}.dump();

    // The click on the home button has to come before play, which closes that overlay. Then come
    // two back keys: the first may only close the panel, the second has to reach the quit dialog,
    // with a dump after each to tell them apart.
    const RunResult run = sandbox.Play(Steps({Until("button"),
                                              Click("button"),
                                              PressPlay(),
                                              Until("panelPromotion", 20),
                                              Dump(),
                                              {{"key", "back"}},
                                              Dump(),
                                              {{"key", "back"}},
                                              Frames(3),
                                              Dump()}),
                                       {"--settings-document", document.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_TRUE(Open(run.lines[0], "panelPromotion"));
    EXPECT_FALSE(Open(run.lines[1], "panelPromotion"));
    // Still 0 after the first back key: the panel used it up and nothing passed on to the quit
    // dialog.
    EXPECT_EQ(run.lines[1]["quit"]["exitGameColor"], 0);
    EXPECT_EQ(run.lines[2]["quit"]["exitGameColor"], 1);
    // Either record may be picked for the panel, so both names pass, and the large picture to look
    // for follows from the one shown.
    const std::string shown = run.lines[0]["texts"]["textName"];
    EXPECT_TRUE(shown == "Sky Tiles" || shown == "Moss Garden") << shown;

    const auto data = sandbox.root() / "data";
    // Icons are cached for both records, while the large picture is checked only for the record on
    // the panel.
    for (const char* icon : {"Apps/sky.png", "Apps/moss.png"})
        EXPECT_TRUE(std::filesystem::exists(data / icon)) << icon;
    const std::string large = shown[0] == 'S' ? "AppsPromotion/sky.png" : "AppsPromotion/moss.png";
    EXPECT_TRUE(std::filesystem::exists(data / large));
    const std::vector<std::string> events = Events(sandbox);
    // Stops the test before the indexing below could run past the end of a short list.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "SHOW_");
    // The event carries the record's name with underscores for spaces: "Sky Tiles" is logged as
    // CLICK_Sky_Tiles.
    EXPECT_TRUE(events[1] == "CLICK_Sky_Tiles" || events[1] == "CLICK_Moss_Garden") << events[1];

    // The next start reads the cached list: the button is back without a settings document.
    const RunResult again = sandbox.Play(Steps({Until("button"), Click("button")}));
    ASSERT_EQ(again.status, 0) << again.err;
    // With a start of 0, rfind can match only at the very beginning, so this asks whether the last
    // event starts with CLICK_.
    EXPECT_EQ(Events(sandbox).back().rfind("CLICK_", 0), 0u);
}

// A settings document far longer than the list keeps: the first records are shown and cached,
// the rest (weighted to be picked almost always were they kept) never are, and the run says
// it dropped them.
TEST(Promotion, ALongListKeepsItsFirstRecordsOnScreenAndInTheCache) {
    const Sandbox sandbox(10);
    const auto icon = sandbox.root() / "icon.png";
    std::ofstream(icon, std::ios::binary) << Picture(32, 32);
    // Has to equal the game's own limit, which the log message below also states. With 1200
    // records, 200 are dropped.
    constexpr int kKept = 1000;
    constexpr int kRecords = 1200;
    json records = json::array();
    for (int i = 0; i < kRecords; ++i) {
        const std::string id = "app" + std::to_string(i);
        // The weights make a wrong pick show up. The 1000 kept records weigh 1000 together and the
        // 200 others 200000, so if those were kept, about 99.5% of picks would fall on them.
        records.push_back({{"name", "App " + std::to_string(i)},
                           {"link", "https://example.org/" + id},
                           {"image", "file://" + icon.string()},
                           {"id", id},
                           {"package", "com.example." + id},
                           {"score", i < kKept ? 1 : 1000}});
    }
    const auto document = sandbox.root() / "settings.json";
    std::ofstream(document) << json{
        {"ShowCross", 1},
        {"ShowAd", 1},
        {"AppPromotion", records}}.dump();

    // The four extra seconds leave time for the icons to be cached, down to that of the last kept
    // record, which is looked for below.
    const RunResult run = sandbox.Play(Steps({Until("button", 20), Wait(4), Dump()}),
                                       {"--settings-document", document.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("the promotion list has 1200 records; only the first 1000 are kept"),
              std::string::npos)
        << run.err;
    const std::string shown = run.last()["texts"]["textName"];
    // Has to hold before the number is read: stoi throws on text that does not start with one.
    // "App 37" gives 37 from its fifth character on.
    ASSERT_EQ(shown.rfind("App ", 0), 0u) << shown;
    EXPECT_LT(std::stoi(shown.substr(4)), kKept) << shown;
    // The two files on either side of the limit: app999 is the last record kept, app1000 the first
    // one dropped.
    EXPECT_TRUE(std::filesystem::exists(sandbox.root() / "data" / "Apps" / "app999.png"));
    EXPECT_FALSE(std::filesystem::exists(sandbox.root() / "data" / "Apps" / "app1000.png"));

    // Asks the binary itself for the stored list, in the same sandbox and after the game has
    // ended, so it sees what the next start would read.
    const RunResult cached = sandbox.Run({"prefs", "get", "APP_PROMOTION_DATA"});
    ASSERT_EQ(cached.status, 0) << cached.err;
    // With exceptions off, output that is not JSON gives a discarded value, which is no array, so
    // the next line fails the test in place of a throw.
    const json array = json::parse(cached.out, nullptr, false);
    ASSERT_TRUE(array.is_array());
    EXPECT_EQ(array.size(), static_cast<std::size_t>(kKept));
}

}  // namespace
}  // namespace plinkora::e2e
