/*
 * Checks how promotion records are read from JSON, kept in one shared list and shown by views that
 * pick among them by weight. Most tests take the same path: a JSON array is handed to
 * GetAppPromotion, frames are run so that lookups and downloads can finish, and then the list, the
 * views, the log and the cached pictures are examined. The list is shared between the views, so an
 * edit through List() or a rotation in one view is visible to the others. Order matters
 * throughout: a view takes its weights from the list when it is created, and pictures arrive some
 * frames after the record is chosen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/system/Bound.h"
#include "platform/system/Random.h"
#include "platform/system/UrlOpener.h"
#include "promo/LoadAppController.h"
#include "tests/promo/PromoWorld.h"

namespace plinkora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::json;
using testing::PromoWorld;

TEST(AppPromotionData, ReadsEachMemberInItsTextForm) {
    // One row per JSON text: whether it reads as a record and, if so, the score and large image
    // expected. full_image may be absent and then reads as empty, while a missing package refuses
    // the record. The score may be a number or the text of a whole number; "3x" and 2.5 are
    // refused, not cut down to 3 and 2.
    struct Case {
        const char* element;
        bool read;
        int score;
        const char* fullImage;
    };
    const Case cases[] = {
        {R"({"name":"A","link":"l","image":"i","id":"a","package":"p","score":3})", true, 3, ""},
        {R"({"name":"A","link":"l","image":"i","full_image":"f","id":"a","package":"p",
             "score":"12"})",
         true, 12, "f"},
        {R"({"name":"A","link":"l","image":"i","id":7,"package":"p","score":-2})", true, -2, ""},
        {R"({"name":"A","link":"l","image":"i","id":"a","score":3})", false, 0, ""},
        {R"({"name":"A","link":"l","image":"i","id":"a","package":"p","score":"3x"})", false, 0,
         ""},
        {R"({"name":"A","link":"l","image":"i","id":"a","package":"p","score":2.5})", false, 0, ""},
        {R"(["not","an","object"])", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const auto data = AppPromotionData::FromJson(json::parse(c.element));
        ASSERT_EQ(data.has_value(), c.read);
        // A refused record has no value to look into, and the assertion above has already
        // confirmed that the refusal was expected.
        if (!data) continue;
        EXPECT_EQ(data->score, c.score);
        EXPECT_EQ(data->fullImage, c.fullImage);
    }
    // The third row gives its id as the number 7, which must come out as the text "7".
    EXPECT_EQ(AppPromotionData::FromJson(json::parse(cases[2].element))->id, "7");
}

using GetAppPromotionTest = PromoWorld;

TEST_F(GetAppPromotionTest, RebuildsTheListAndStopsAtTheFirstIncompleteRecord) {
    json array = json::array({Record("One", "one", 1), Record("Two", "two", 2)});
    // This record has a name and nothing else, so reading ends here. "Four" after it is complete,
    // yet it is dropped too: the list ends at the bad record and does not skip over it.
    array.push_back({{"name", "no id"}});
    array.push_back(Record("Four", "four", 1));
    Rebuild(array.dump());
    ASSERT_EQ(List().size(), 2u);
    EXPECT_EQ(List()[0].name, "One");
    EXPECT_EQ(List()[1].score, 2);

    // Empty text changes nothing; text that is not an array leaves the list empty.
    Rebuild("");
    EXPECT_EQ(List().size(), 2u);
    Rebuild("{\"not\": \"an array\"}");
    EXPECT_THAT(List(), IsEmpty());
    // Fills the list again, so that the broken text below has something to clear.
    Rebuild(array.dump());
    Rebuild("[broken");
    EXPECT_THAT(List(), IsEmpty());
}

// Each member is taken in its text form, so a nested one is written out: a cached list
// nested past the bound is refused before that, however it got into the store.
TEST_F(GetAppPromotionTest, ACachedListNestedTooDeepIsRefusedWhole) {
    GetAppPromotion::Instance()->ConvertDataToAppData(
        json::array({Record("Kept", "kept", 1)}).dump());
    // The brackets balance and the other members are complete, so the depth of 100,000 arrays is
    // the one thing wrong with this record.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    DataManager::AppPromotionData(R"([{"name": )" + deep +
                                  R"(, "link": "l", "image": "i", "id": "a", "package": "p",)"
                                  R"( "score": 1}])");
    GetAppPromotion::Instance()->GetAppDataFromCache();
    EXPECT_THAT(List(), IsEmpty());
}

TEST_F(GetAppPromotionTest, TheCacheLoaderReadsThePersistedArrayOnlyWhenThereIsOne) {
    Rebuild(json::array({Record("Kept", "kept", 1)}).dump());
    RebuildFromCache();
    ASSERT_EQ(List().size(), 1u);
    DataManager::AppPromotionData(json::array({Record("A", "a", 1), Record("B", "b", 1)}).dump());
    // The stored array replaces the list and is not added to it: two records afterwards, not
    // three.
    RebuildFromCache();
    ASSERT_EQ(List().size(), 2u);
    EXPECT_EQ(List()[1].name, "B");
}

TEST_F(GetAppPromotionTest, AnInstalledAppIsLeftOutButItsIconIsStillCached) {
    std::filesystem::create_directories(temp / "applications");
    // A desktop entry named after the package is what marks an app as installed. It has to exist
    // before the rebuild, since that is when packages are looked up.
    std::ofstream(temp / "applications" / "com.example.installed.desktop") << "[Desktop Entry]\n";
    const std::string icon = File("icon.png", Png(8, 8));
    Rebuild(json::array({Record("Installed", "installed", 1, icon), Record("New", "new", 1, icon)})
                .dump());
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].name, "New");
    Settle();
    EXPECT_TRUE(Logged("Download done: installed"));
    for (const char* id : {"installed", "new"}) {
        std::string error;
        // Decoding the cached file and reading a pixel shows that the whole picture was written,
        // which a check that the file exists would not.
        const auto decoded = platform::PngCodec().Decode(
            Read(Data() / "Apps" / (std::string(id) + ".png")), {8, 8}, error);
        ASSERT_TRUE(decoded) << id << ": " << error;
        EXPECT_EQ(decoded->at(3, 3), 0x3080ffffu);
    }
}

// The frame that rebuilds the list asks nothing of the file system: the list fills a frame
// later, a view made in between takes its weights then, and a package is looked up once a
// run (an app installed meanwhile is still offered).
TEST_F(GetAppPromotionTest, InstalledAppsAreLookedUpOffTheFrameOncePerPackage) {
    const std::string text = json::array({Record("One", "one", 1), Record("Two", "two", 3)}).dump();
    GetAppPromotion::Instance()->ConvertDataToAppData(text);
    EXPECT_TRUE(GetAppPromotion::Instance()->LookingUp());
    EXPECT_THAT(List(), IsEmpty());
    // Created while the lookup is still under way, so there are no weights to take yet.
    auto* early = MakeView<AppPromotionController>();
    EXPECT_THAT(early->listAppID, IsEmpty());
    // The first frame brings the answers in and fills the list; the view takes its weights in the
    // frame after that, hence the two separate steps.
    Settle(1);
    EXPECT_FALSE(GetAppPromotion::Instance()->LookingUp());
    ASSERT_EQ(List().size(), 2u);
    Settle(1);
    // Weights 1 and 3 give index 0 one entry and index 1 three.
    EXPECT_THAT(early->listAppID, ElementsAre(0, 1, 1, 1));
    EXPECT_FALSE(early->appData.id.empty());

    std::filesystem::create_directories(temp / "applications");
    std::ofstream(temp / "applications" / "com.example.one.desktop") << "[Desktop Entry]\n";
    // Both packages already have an answer from the first rebuild, so nothing is looked up and the
    // list is full at once, without a frame in between. The desktop entry just written is
    // therefore not noticed.
    GetAppPromotion::Instance()->ConvertDataToAppData(text);
    EXPECT_FALSE(GetAppPromotion::Instance()->LookingUp());
    EXPECT_EQ(List().size(), 2u);

    // A rebuild replaced before its answers land keeps the newer list.
    GetAppPromotion::Instance()->ConvertDataToAppData(
        json::array({Record("New", "new", 1)}).dump());
    // Neither package has been looked up before, so both rebuilds are waiting at the same time and
    // the answers for "New" must not overwrite "Newer".
    GetAppPromotion::Instance()->ConvertDataToAppData(
        json::array({Record("Newer", "newer", 1)}).dump());
    Settle(2);
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].name, "Newer");
}

// However long the array, the first records are kept, in the list and in the cached copy
// the next start reads; the rest is neither looked up nor fetched, and the log says so.
TEST_F(GetAppPromotionTest, AListLongerThanTheCapKeepsItsFirstRecords) {
    const std::size_t cap = GetAppPromotion::kMaxRecords;
    // Ids run a0, a1 and so on. With a cap of 1000 the last record kept is a999 and the first one
    // dropped is a1000.
    auto id = [](std::size_t i) { return std::string("a").append(std::to_string(i)); };
    json array = json::array();
    for (std::size_t i = 0; i < cap + 5; ++i)
        array.push_back(Record(id(i), id(i), 1));
    DataManager::AppPromotionData(array.dump());
    RebuildFromCache();
    ASSERT_EQ(List().size(), cap);
    EXPECT_EQ(List().back().id, id(cap - 1));
    EXPECT_TRUE(Logged("the promotion list has 1005 records; only the first 1000 are kept"));
    // The icons are fetched a few a frame, the last kept one's too; none past it.
    Settle(static_cast<int>(cap / GetAppPromotion::kIconsPerFrame) + 5);
    // The space after the id closes it, so that a longer id with the same beginning cannot match.
    EXPECT_TRUE(Logged("the icon of " + id(cap - 1) + " "));
    EXPECT_FALSE(Logged("the icon of " + id(cap) + " "));
    // The stored copy has been cut to the cap as well, which is why the second rebuild below has
    // nothing to report.
    const json cached = json::parse(DataManager::AppPromotionData());
    ASSERT_EQ(cached.size(), cap);
    EXPECT_EQ(cached.back().at("id"), id(cap - 1));

    // Without this the message from the first rebuild would still be found.
    log.clear();
    RebuildFromCache();
    EXPECT_EQ(List().size(), cap);
    EXPECT_FALSE(Logged("are kept"));
}

using PromotionViewTest = PromoWorld;

TEST_F(PromotionViewTest, WeightsThreeAndOneGiveTheFirstRecordThreeTimesInFour) {
    Rebuild(json::array({Record("Heavy", "heavy", 3), Record("Light", "light", 1),
                         Record("Never", "never", 0), Record("Below", "below", -1)})
                .dump());
    auto* view = MakeView<AppPromotionController>();
    // Each index appears as many times as its record's weight, so a uniform draw from this list is
    // a weighted draw of records. Weights of zero and below give no entry, so those records cannot
    // be picked.
    EXPECT_THAT(view->listAppID, ElementsAre(0, 0, 0, 1));
    // A fixed seed gives the same draws on each run, so the count below does not vary.
    platform::Random::Effects().Seed(7);
    int heavy = 0;
    constexpr int kEnables = 800;
    for (int i = 0; i < kEnables; ++i) {
        // Switching the object off and on makes the view pick again without waiting for its timer.
        view->gameObject().SetActive(false);
        view->gameObject().SetActive(true);
        ASSERT_LT(view->currentDataIndex, 2);
        if (view->appData.id == "heavy") ++heavy;
    }
    // 600 expected; the bounds are well over four standard deviations (12.2) away.
    EXPECT_GT(heavy, 540);
    EXPECT_LT(heavy, 660);

    // A vast weight counts as the largest one.
    List().push_back(AppPromotionData("vast", "Vast", "com.example.vast", "", "", "", 2000000000));
    // A new view is needed because the first one keeps the index list it was created with. The
    // vast record is the fifth in the list, index 4.
    auto* later = MakeView<AppPromotionController>();
    EXPECT_EQ(std::count(later->listAppID.begin(), later->listAppID.end(), 4),
              AppPromotionController::kMaxWeight);
    // The 4 are the entries of the earlier records: 3 + 1 + 0 + 0.
    EXPECT_EQ(later->listAppID.size(), 4u + AppPromotionController::kMaxWeight);
}

TEST_F(PromotionViewTest, EnablingTwicePicksAgainAndKeepsTheIndexListOfItsCreation) {
    Rebuild(json::array({Record("First app", "first", 1), Record("Second", "second", 1)}).dump());
    auto* view = MakeView<AppPromotionController>();
    const std::string firstShown = view->appData.name;
    // Weight 5 would make this record the likeliest pick if the view took its weights again on
    // being enabled.
    List().push_back(AppPromotionData("late", "Late", "com.example.late", "", "", "", 5));
    view->gameObject().SetActive(false);
    view->gameObject().SetActive(true);
    EXPECT_THAT(view->listAppID, ElementsAre(0, 1));
    EXPECT_NE(view->appData.id, "late");
    EXPECT_FLOAT_EQ(view->timeOutApp, 30.0f);
    // Each show reports the record shown until then: first the scene's empty default.
    std::string underscored = firstShown;
    // Either record may have been drawn first. "First app" is reported as First_app, while
    // "Second" has no space and stays as it is.
    std::replace(underscored.begin(), underscored.end(), ' ', '_');
    EXPECT_THAT(Events(), ElementsAre("SHOW_", "SHOW_" + underscored));
}

TEST_F(PromotionViewTest, RotatesEveryThirtySecondsAndNeverToTheRecordOnShow) {
    Rebuild(json::array({Record("A", "a", 1), Record("B", "b", 1), Record("C", "c", 1)}).dump());
    auto* view = MakeView<PanelPromotion>();
    platform::Random::Effects().Seed(3);
    std::string shown = view->appData.id;
    for (int rotation = 0; rotation < 12; ++rotation) {
        // Stops half a second short of the 30, so a change of record by now would be too early.
        // The frames left are then counted one by one.
        Seconds(29.5f);
        EXPECT_EQ(view->appData.id, shown) << "rotated early, rotation " << rotation;
        int frames = 0;
        // The limit of 120 frames ends the loop if the record does not change, so the checks below
        // fail instead of the test hanging.
        while (view->appData.id == shown && frames < 120) {
            Settle(1);
            ++frames;
        }
        // 30 s after the last show, give or take the frame the timer runs out in.
        EXPECT_GE(frames, 30) << "rotation " << rotation;
        EXPECT_LE(frames, 32) << "rotation " << rotation;
        EXPECT_NE(view->appData.id, shown) << "rotation " << rotation;
        // The record put away goes to the end of the shared list.
        EXPECT_EQ(List().back().id, shown);
        // Moving a record to the end shifts those behind it, so the index has to fit the list in
        // its new order.
        EXPECT_EQ(List()[static_cast<std::size_t>(view->currentDataIndex)].id, view->appData.id);
        shown = view->appData.id;
    }
    // Twelve rotations moved records about without losing or doubling one.
    EXPECT_EQ(List().size(), 3u);
}

TEST_F(PromotionViewTest, OneRecordNeverRotatesAndNoRecordsShowNothing) {
    auto* empty = MakeView<AppPromotionController>();
    Seconds(1.0f);
    EXPECT_TRUE(empty->appData.id.empty());
    EXPECT_THAT(Events(), IsEmpty());

    Rebuild(json::array({Record("Solo", "solo", 2)}).dump());
    auto* view = MakeView<AppPromotionController>();
    EXPECT_EQ(view->appData.id, "solo");
    // More than two rotation periods. The single event below shows that the record was not shown
    // again when the timer ran out.
    Seconds(65.0f);
    EXPECT_EQ(view->appData.id, "solo");
    EXPECT_THAT(Events(), ElementsAre("SHOW_"));
}

TEST_F(PromotionViewTest, AClickReportsTheRecordAndOpensOnlyAllowedLinks) {
    const platform::StoreWebPages pages{"https://store.example/details?id=",
                                        "https://store.example/search?q="};
    // The binding is given the address of pages, so pages is declared first and outlives it.
    const platform::Binding<const platform::StoreWebPages> bound(&pages);
    struct Case {
        const char* link;
        // Null means that the click must open nothing.
        const char* opened;
    };
    const Case cases[] = {
        {"market://details?id=com.example.app", "https://store.example/details?id=com.example.app"},
        {"https://example.com/app", "https://example.com/app"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"/usr/bin/xterm", nullptr},
    };
    auto* view = MakeView<AppPromotionController>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        urls.opened.clear();
        // The record is set on the view directly, so no list or download is involved.
        view->appData = AppPromotionData("x", "My App Name", "com.example.x", "", "", c.link, 1);
        view->OnClick();
        // The click is reported for refused links too; the check on the link decides only what is
        // opened.
        EXPECT_EQ(Events().back(), "CLICK_My_App_Name");
        if (c.opened) {
            EXPECT_THAT(urls.opened, ElementsAre(c.opened));
        } else {
            EXPECT_THAT(urls.opened, IsEmpty());
        }
    }
}

TEST_F(PromotionViewTest, TheButtonShowsOnlyWhileShowCrossIsOneAndThePanelAlways) {
    const std::string icon = File("icon.png", Png(16, 16));
    Rebuild(json::array({Record("A", "a", 1, icon, icon)}).dump());
    // Lets the icon download finish before the views are created.
    Settle();
    for (const int showCross : {0, 1}) {
        DataManager::ShowCross(showCross);
        auto* button = MakeView<AppPromotionController>();
        auto* panel = MakeView<PanelPromotion>();
        Settle();
        // The button loads its picture even while it is hidden; ShowCross decides only whether it
        // is active.
        EXPECT_TRUE(Shown(button).valid());
        EXPECT_EQ(button->button->activeSelf(), showCross == 1);
        EXPECT_TRUE(panel->button->activeSelf());
        EXPECT_TRUE(Shown(panel).valid());
        // Both views use the same source file, yet each has a picture of its own.
        EXPECT_NE(Shown(panel), Shown(button));
        EXPECT_EQ(book.Get(Shown(panel)).width, 16);
    }
}

TEST_F(PromotionViewTest, APanelClosesAndCountsAsShownOnlyWithItsPictureUp) {
    const std::string picture = File("full.png", Png(32, 20));
    Rebuild(json::array({Record("A", "a", 1, "", picture)}).dump());
    auto* panel = MakeView<PanelPromotion>();
    // No frame has run yet, so the picture has not arrived and the panel does not count as shown,
    // although its object is active.
    EXPECT_FALSE(panel->IsShown());
    Settle();
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(book.Get(Shown(panel)).height, 20);
    panel->Close();
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(PromotionViewTest, UnsafeIdsNeverReachTheFileSystem) {
    const std::string icon = File("icon.png", Png(8, 8));
    std::filesystem::create_directories(Data() / "Apps");
    // Ids become file names, so each of these must be refused: separators, parent directories, a
    // leading dot, control characters, a backslash, an empty id, and 65 characters where 64 is the
    // longest allowed.
    const std::string ids[] = {
        "../escape",          "a/b", "..", "", ".hidden", "a\nb", "tab\there", "back\\slash",
        std::string(65, 'x'), "/abs"};
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        // Cleared for each id, so that the refusal found below belongs to this one.
        log.clear();
        Rebuild(json::array({Record("Bad", id, 1, icon, icon)}).dump());
        // The record itself stays in the list; what is refused is reading or writing files under
        // its id.
        ASSERT_EQ(List().size(), 1u);
        auto* button = MakeView<AppPromotionController>();
        auto* panel = MakeView<PanelPromotion>();
        Settle();
        EXPECT_TRUE(button->filePath.empty());
        EXPECT_TRUE(panel->filePath.empty());
        EXPECT_FALSE(Shown(button).valid());
        EXPECT_FALSE(panel->IsShown());
        EXPECT_THAT(Cached(), IsEmpty());
        EXPECT_TRUE(Logged("is not a plain name"));
    }
    // Places outside the picture directories that "../escape" could have climbed to.
    EXPECT_FALSE(std::filesystem::exists(temp / "data" / "escape.png"));
    EXPECT_FALSE(std::filesystem::exists(temp / "escape.png"));
    // A plain id of the longest length is fine.
    Rebuild(json::array({Record("Good", std::string(64, 'g'), 1, icon)}).dump());
    Settle();
    EXPECT_THAT(Cached(), ElementsAre("Apps/" + std::string(64, 'g') + ".png"));
}

TEST_F(PromotionViewTest, ACachedLargePictureIsShownWithoutDownloadingItsNewUrl) {
    std::filesystem::create_directories(Data() / "AppsPromotion");
    const std::string cached = Png(40, 30, 0x20c040ffu);
    std::ofstream(Data() / "AppsPromotion" / "big.png", std::ios::binary) << cached;
    const std::string changed = File("changed.png", Png(10, 10));
    // The file was written just to get an address for it. With it gone, a download would have
    // nothing to fetch, so a picture on show must be the cached one.
    std::filesystem::remove(temp / "changed.png");
    Rebuild(json::array({Record("Big", "big", 1, "", changed)}).dump());
    auto* panel = MakeView<PanelPromotion>();
    Settle();
    ASSERT_TRUE(panel->IsShown());
    // The cached picture is 40 wide and the new one was 10, so the width tells which is shown.
    EXPECT_EQ(book.Get(Shown(panel)).width, 40);
    EXPECT_EQ(Read(Data() / "AppsPromotion" / "big.png"), cached);
    EXPECT_EQ(panel->filePath, (Data() / "AppsPromotion" / "big.png").string());
}

TEST_F(PromotionViewTest, ACachedFileThatIsNotAPngWithinBoundsIsNotShown) {
    std::string huge = Png(4, 4);
    // The header claims 100000 x 4 pixels.
    huge[16] = 0;
    huge[17] = 1;
    huge[18] = static_cast<char>(0x86);
    huge[19] = static_cast<char>(0xa0);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each row fails for a different reason. The wide picture has just 12,800 pixels, so it is its
    // width that rules it out. The damaged one is cut at 40 bytes, past the 33 that signature and
    // header chunk take, so its size can still be read but its pixels cannot.
    const Case cases[] = {
        {"text", "<html>not a picture</html>"},
        {"too many pixels", huge},
        {"too wide for a panel", Png(1600, 8)},
        {"damaged", Png(8, 8).substr(0, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        std::filesystem::create_directories(Data() / "AppsPromotion");
        std::ofstream(Data() / "AppsPromotion" / "p.png", std::ios::binary | std::ios::trunc)
            << c.bytes;
        // Nothing exists at this address, so the fetch fails and the file on disk stays the one
        // under test.
        Rebuild(json::array({Record("P", "p", 1, "", "file:///nowhere/p.png")}).dump());
        auto* panel = MakeView<PanelPromotion>();
        Settle(3);
        EXPECT_FALSE(panel->IsShown());
        EXPECT_FALSE(Shown(panel).valid());
        EXPECT_TRUE(Logged("is not used"));
        // A failed fetch must leave the old file as it was, neither removed nor emptied.
        EXPECT_EQ(Read(Data() / "AppsPromotion" / "p.png"), c.bytes);
    }
    // With a good address the untrusted file is fetched afresh and replaced.
    const std::string good = Png(12, 12);
    Rebuild(json::array({Record("P", "p", 1, "", File("good.png", good))}).dump());
    auto* panel = MakeView<PanelPromotion>();
    Settle(3);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(Read(Data() / "AppsPromotion" / "p.png"), good);
}

TEST_F(PromotionViewTest, APictureArrivingAfterTheNextRecordIsCachedButNotShown) {
    const std::string first = File("first.png", Png(5, 5));
    const std::string second = File("second.png", Png(9, 9));
    auto* panel = MakeView<PanelPromotion>();
    panel->SetupData(AppPromotionData("first", "First", "com.example.first", "", first, "", 1));
    // Called with no frame in between, so the first picture cannot have arrived when the second
    // record takes over.
    panel->SetupData(AppPromotionData("second", "Second", "com.example.second", "", second, "", 1));
    Settle();
    ASSERT_TRUE(panel->IsShown());
    // The second picture is 9 wide and the first 5, so the width shows which one is up.
    EXPECT_EQ(book.Get(Shown(panel)).width, 9);
    // The late picture is still worth keeping: it is stored under its own id for the next time
    // that record is shown.
    EXPECT_TRUE(std::filesystem::exists(Data() / "AppsPromotion" / "first.png"));
}

TEST_F(PromotionViewTest, LoadAppControllerSwitchesItsObjectOnOnceAfterItsTime) {
    platform::GameObject* app = platform::GameObject::Create("app");
    app->SetActive(false);
    auto* loader = platform::GameObject::Create("loader")->AddComponent<LoadAppController>();
    loader->timeToShowAppPromotion = 2.0f;
    loader->app = app;
    Seconds(1.9f);
    EXPECT_FALSE(app->activeSelf());
    // 1.9 + 0.2 seconds passes the 2.0 set above.
    Seconds(0.2f);
    EXPECT_TRUE(app->activeSelf());
    EXPECT_TRUE(loader->isLoadApp);
    // Switched off by hand after the loader has done its work. If the loader acted again on a
    // later frame, the object would be active at the end of the next second.
    app->SetActive(false);
    Seconds(1.0f);
    EXPECT_FALSE(app->activeSelf());
}

}  // namespace
}  // namespace plinkora
