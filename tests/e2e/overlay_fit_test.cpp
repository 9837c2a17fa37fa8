// Overlays in every layout, through the real binary and its state dumps: each panel, dialog
// and advert fits what the window shows with its close control inside; every backdrop covers
// the whole window and takes every touch; the advert banner runs along the window's bottom
// edge with nothing to touch under it; Escape acts on the top overlay only; a click in the
// first frames of a pop-in acts.
#include <string>
#include <vector>

#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

json Resize(int width, int height) {
    return {{"resize", {width, height}}};
}

// Adverts that load at once and reward after a second.
constexpr const char* kAds = R"({"latency": 0.1, "reward_after": 1.0})";
// Adverts that never fill: a video asked for brings the notice instead.
constexpr const char* kNoAds = R"({"latency": 0.1, "fill": false})";

std::vector<std::string> AdsOption(const Sandbox& sandbox, const char* network = kAds) {
    const auto file = sandbox.root() / "ads.json";
    std::ofstream(file) << network;
    return {"--ad-network", file.string()};
}

struct Box {
    double xMin, yMin, xMax, yMax;
};
Box BoxOf(const json& rect) {
    return {rect[0], rect[1], rect[2], rect[3]};
}
// What the window shows, centred on the canvas.
Box Visible(const json& state) {
    const double w = state["geometry"]["canvas"][0];
    const double h = state["geometry"]["canvas"][1];
    return {-w / 2, -h / 2, w / 2, h / 2};
}
constexpr double kSlack = 0.5;
bool Inside(const Box& inner, const Box& outer) {
    return inner.xMin >= outer.xMin - kSlack && inner.yMin >= outer.yMin - kSlack &&
           inner.xMax <= outer.xMax + kSlack && inner.yMax <= outer.yMax + kSlack;
}
bool Overlap(const Box& a, const Box& b) {
    return a.xMin < b.xMax - kSlack && b.xMin < a.xMax - kSlack && a.yMin < b.yMax - kSlack &&
           b.yMin < a.yMax - kSlack;
}
std::string Show(const json& entry) {
    return entry.dump();
}

const json* Entry(const json& state, const std::string& name, const std::string& kind) {
    for (const json& entry : state["overlays"]) {
        if (entry["name"] == name && entry["kind"] == kind) return &entry;
    }
    return nullptr;
}

// The window each layout shows and how it gets there: at the start, and after the overlay
// opened (a live resize with it on screen).
struct Layout {
    const char* name;
    bool landscape;
    json start;
    json live;
};

const Layout kLayouts[] = {
    {"Portrait540x960", false, Resize(540, 960), json::array()},
    {"Portrait360x640", false, Resize(360, 640), json::array()},
    {"Landscape1600x900", true, Resize(1600, 900), json::array()},
    // Narrower than the canvas's shape: the window shows room under and over the canvas.
    {"PortraitResizedNarrow", false, Resize(540, 960), json::array({Resize(440, 960), Frames(3)})},
    {"PortraitResizedWide", false, Resize(540, 960), json::array({Resize(900, 800), Frames(3)})},
    {"LandscapeResizedTall", true, Resize(1600, 900), json::array({Resize(1400, 1000), Frames(3)})},
};

// An overlay and the steps that open it; the one-drop game over first when asked.
struct Overlay {
    const char* name;
    json open;
    bool gameOver = false;
    const char* network = kAds;
};

json Home() {
    return json::array({Until("btPlay"), Wait(1.0)});
}

std::vector<Overlay> Overlays() {
    return {
        {"HomePanel", Home()},
        {"PausePanel",
         Steps({PressPlay(), Until("OnbuttonPause"), Click("OnbuttonPause"), Wait(0.4)})},
        {"ExitPanel", Steps({PressPlay(), Key("back"), Wait(0.5)})},
        {"SettingPanel", Steps({Home(), Click("btSetting"), Wait(0.4)})},
        {"RecordsPanel", Steps({Home(), Click("btRank"), Wait(0.4)})},
        {"PanelRate", Steps({Home(), Click("btRate"), Wait(0.4)})},
        {"AdOverlay",
         Steps({PressPlay(), Click("ItemChangeBlock"), Until("AdClose", 3.0), Wait(1.5)})},
        {"ConfirmPopup", Steps({PressPlay(), Click("ItemChangeBlock"), Wait(0.5)}), false, kNoAds},
        {"GameOverPanel", Until("buttons", 6.0), true},
        // After the game over's interstitial, closed.
        {"ReviewPanel",
         Steps({Until("OnButtonReview", 6.0), Until("AdClose", 10.0), Click("AdClose"), Wait(0.3),
                Click("OnButtonReview"), Wait(0.5)}),
         true},
    };
}

struct FitCase {
    Layout layout;
    Overlay overlay;
};
void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.layout.name << "/" << c.overlay.name;
}

std::vector<FitCase> FitCases() {
    std::vector<FitCase> cases;
    for (const Layout& layout : kLayouts) {
        for (const Overlay& overlay : Overlays())
            cases.push_back({layout, overlay});
    }
    return cases;
}

class OverlayFit : public ::testing::TestWithParam<FitCase> {};

// The overlay fits what the window shows, its buttons inside and clear of the banner; its
// backdrops cover the whole window and take every touch; the banner lies along the
// window's bottom edge.
TEST_P(OverlayFit, FitsCoversAndKeepsClearOfTheBanner) {
    const FitCase& param = GetParam();
    const Sandbox sandbox(10);
    std::vector<std::string> options = AdsOption(sandbox, param.overlay.network);
    if (param.layout.landscape) options.push_back("--landscape");
    json open = param.overlay.open;
    if (param.overlay.gameOver) {
        SaveOneDropFromGameOver(sandbox);
        const RunResult before =
            sandbox.Play(Steps({param.layout.start, PressPlay(), Dump()}), options);
        ASSERT_EQ(before.status, 0) << before.err;
        open = Steps({PressPlay(), DropOn(before.last(), 0, 0, 0), open});
        SaveOneDropFromGameOver(sandbox);
    }
    const RunResult run =
        sandbox.Play(Steps({param.layout.start, open, param.layout.live, Dump()}), options);
    ASSERT_EQ(run.status, 0) << run.err;
    const json& state = run.last();
    const Box window = Visible(state);
    const std::string name = param.overlay.name;

    const json* panel = Entry(state, name, "panel");
    ASSERT_NE(panel, nullptr) << name << " is not open: " << state["overlays"].dump();
    EXPECT_TRUE(Inside(BoxOf((*panel)["rect"]), window)) << Show(*panel);
    const json* banner = Entry(state, "AdBanner", "panel");
    if (name != "AdOverlay" && param.overlay.network == kAds) {
        ASSERT_NE(banner, nullptr)
            << "the banner shows around every overlay but an advert: " << state["panels"];
    }
    if (banner) {
        const Box strip = BoxOf((*banner)["rect"]);
        EXPECT_NEAR(strip.yMin, window.yMin, kSlack) << "banner off the bottom edge";
        EXPECT_NEAR(strip.xMin, window.xMin, kSlack) << Show(*banner);
        EXPECT_NEAR(strip.xMax, window.xMax, kSlack) << Show(*banner);
        EXPECT_FALSE((*banner)["blocks"]) << "touches pass through the banner";
        EXPECT_FALSE(Overlap(BoxOf((*panel)["rect"]), strip)) << Show(*panel);
    }
    int buttons = 0;
    int backdrops = 0;
    for (const json& entry : state["overlays"]) {
        if (entry.value("panel", "") != name) continue;
        const Box rect = BoxOf(entry["rect"]);
        if (entry["kind"] == "button") {
            ++buttons;
            EXPECT_TRUE(Inside(rect, window)) << Show(entry);
            EXPECT_TRUE(entry["blocks"]) << "a tap over it reaches something else: " << Show(entry);
            if (banner) EXPECT_FALSE(Overlap(rect, BoxOf((*banner)["rect"]))) << Show(entry);
        } else if (entry["kind"] == "backdrop") {
            ++backdrops;
            EXPECT_TRUE(Inside(window, rect)) << "does not cover the window: " << Show(entry);
            EXPECT_TRUE(entry["blocks"]) << "lets touches through: " << Show(entry);
        }
    }
    EXPECT_GT(buttons, 0) << "every overlay has a control to leave it";
    EXPECT_EQ(backdrops, 1) << state["overlays"].dump();
    if (name == "AdOverlay") {
        const json* close = Entry(state, "AdClose", "button");
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(Inside(BoxOf((*close)["rect"]), window)) << Show(*close);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, OverlayFit, ::testing::ValuesIn(FitCases()),
                         [](const auto& info) {
                             return std::string(info.param.layout.name) + "_" +
                                    info.param.overlay.name;
                         });

// Where the pause button sits in each layout.
struct PauseAt {
    const char* name;
    bool landscape;
    double x, y;
};

class QuitDialogBackdrop : public ::testing::TestWithParam<PauseAt> {};

// While the quit dialog is open, a tap on the pause button behind it reaches nothing, and
// Tab then Enter go round the dialog's own buttons: no tray piece is lifted or played.
TEST_P(QuitDialogBackdrop, TakesTouchesAndKeysMeantForTheGameBehind) {
    const PauseAt& param = GetParam();
    const Sandbox sandbox(10);
    std::vector<std::string> options;
    if (param.landscape) options.push_back("--landscape");
    const RunResult run = sandbox.Play(
        Steps({PressPlay(), Key("back"), Wait(0.5), Pointer("down", param.x, param.y), Frames(1),
               Pointer("up", param.x, param.y), Wait(0.3), Dump(), Key("tab"), Dump(), Key("tab"),
               Dump(), Key("tab"), Dump(), Key("tab"), Key("enter"), Wait(0.5), Dump()}),
        options);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 5u);
    EXPECT_FALSE(Has(run.lines[0]["panels"], "PausePanel")) << "the tap reached the game";
    EXPECT_TRUE(Has(run.lines[0]["panels"], "ExitPanel"));
    for (int i = 1; i <= 3; ++i) {
        const json& keys = run.lines[static_cast<std::size_t>(i)]["keys"];
        EXPECT_TRUE(keys["held"].is_null()) << "Tab lifted a tray piece: " << keys;
        EXPECT_TRUE(keys["focus"] == "OnButtonYesQuit" || keys["focus"] == "OnButtonNoQuit")
            << keys;
    }
    // Quit, Stay, Quit, Stay: Enter on Stay closes the dialog; nothing was played.
    const json& after = run.last();
    EXPECT_FALSE(Has(after["panels"], "ExitPanel"));
    EXPECT_EQ(after["prefs"]["SCORE"], 0);
    for (const std::string& row : Rows(after["board_view"]))
        EXPECT_EQ(row.find('#'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Layouts, QuitDialogBackdrop,
                         ::testing::Values(PauseAt{"Portrait", false, 444, 852},
                                           PauseAt{"Landscape", true, 870, 450}),
                         [](const auto& info) { return std::string(info.param.name); });

// Escape on the top overlay: each panel or dialog it closes, and what the back key does
// with nothing open.
struct EscapeCase {
    const char* name;
    json open;
    const char* closed;   // open before Escape, closed after
    bool quitDialog;      // the quit dialog is open after Escape
    const char* network;  // adverts, or null for none
};
void PrintTo(const EscapeCase& c, std::ostream* out) {
    *out << c.name;
}

class EscapeKey : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeKey, ActsOnTheTopOverlayOnly) {
    const EscapeCase& param = GetParam();
    const Sandbox sandbox(10);
    std::vector<std::string> options;
    if (param.network) options = AdsOption(sandbox, param.network);
    options.push_back("--landscape");
    const RunResult run = sandbox.Play(
        Steps({Resize(1600, 900), param.open, Dump(), Key("escape"), Wait(0.5), Dump()}), options);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    if (param.closed) {
        EXPECT_TRUE(Has(run.lines[0]["panels"], param.closed)) << run.lines[0]["panels"];
        EXPECT_FALSE(Has(run.lines[1]["panels"], param.closed)) << run.lines[1]["panels"];
    }
    EXPECT_EQ(Has(run.lines[1]["panels"], "ExitPanel"), param.quitDialog) << run.lines[1]["panels"];
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, EscapeKey,
    ::testing::Values(
        EscapeCase{"Settings", Steps({Home(), Click("btSetting"), Wait(0.4)}), "SettingPanel",
                   false, nullptr},
        EscapeCase{"Records", Steps({Home(), Click("btRank"), Wait(0.4)}), "RecordsPanel", false,
                   nullptr},
        EscapeCase{"Rating", Steps({Home(), Click("btRate"), Wait(0.4)}), "PanelRate", false,
                   nullptr},
        // On the quit dialog Escape means Stay.
        EscapeCase{"QuitDialog", Steps({PressPlay(), Key("back"), Wait(0.5)}), "ExitPanel", false,
                   nullptr},
        // On an advert it is the close control; the quit dialog never opens under it.
        EscapeCase{"Advert",
                   Steps({PressPlay(), Click("ItemChangeBlock"), Until("AdClose", 3.0), Wait(1.5)}),
                   "AdOverlay", false, kAds},
        EscapeCase{"AdvertBeforeItsReward",
                   Steps({PressPlay(), Click("ItemChangeBlock"), Until("AdClose", 3.0)}),
                   "AdOverlay", false, kAds},
        // With nothing open it is the back key, as before.
        EscapeCase{"NothingOpen", PressPlay(), nullptr, true, nullptr},
        EscapeCase{"OnThePausePanel", Steps({PressPlay(), Click("OnbuttonPause"), Wait(0.4)}),
                   nullptr, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The review closes on Escape too, and its panel takes no key meant for the game over.
TEST(EscapeKey, ClosesTheReviewBackToTheGameOver) {
    const Sandbox sandbox(10);
    SaveOneDropFromGameOver(sandbox);
    const RunResult before = sandbox.Play(Steps({PressPlay(), Dump()}));
    ASSERT_EQ(before.status, 0) << before.err;
    SaveOneDropFromGameOver(sandbox);
    const RunResult run = sandbox.Play(
        Steps({PressPlay(), DropOn(before.last(), 0, 0, 0), Until("OnButtonReview", 6.0),
               Click("OnButtonReview"), Wait(0.5), Dump(), Key("escape"), Wait(0.5), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_TRUE(Has(run.lines[0]["panels"], "ReviewPanel"));
    EXPECT_FALSE(Has(run.lines[1]["panels"], "ReviewPanel"));
    EXPECT_TRUE(Has(run.lines[1]["panels"], "GameOverPanel"));
    EXPECT_FALSE(Has(run.lines[1]["panels"], "ExitPanel"));
}

// A click the moment a panel's button can be hit, in the first frames of its pop-in, acts
// as one after the pop-in does.
struct PopInCase {
    const char* name;
    json open;
    const char* button;
    const char* opens;   // a panel open after the click, or null
    const char* closes;  // a panel closed after the click, or null
};
void PrintTo(const PopInCase& c, std::ostream* out) {
    *out << c.name;
}

class PopInClick : public ::testing::TestWithParam<PopInCase> {};

TEST_P(PopInClick, AClickThatLandsActs) {
    const PopInCase& param = GetParam();
    const Sandbox sandbox(10);
    const RunResult run = sandbox.Play(
        Steps({param.open, Until(param.button, 2.0), Click(param.button), Wait(0.5), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json& panels = run.last()["panels"];
    if (param.opens) EXPECT_TRUE(Has(panels, param.opens)) << panels;
    if (param.closes) EXPECT_FALSE(Has(panels, param.closes)) << panels;
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, PopInClick,
    ::testing::Values(PopInCase{"PauseHome", Steps({PressPlay(), Click("OnbuttonPause")}),
                                "OnButtonHome", "HomePanel", "PausePanel"},
                      PopInCase{"PauseContinue", Steps({PressPlay(), Click("OnbuttonPause")}),
                                "OnButtonContinue", nullptr, "PausePanel"},
                      PopInCase{"SettingsClose", Steps({Home(), Click("btSetting")}),
                                "CloseSetting", nullptr, "SettingPanel"},
                      PopInCase{"RatingClose", Steps({Home(), Click("btRate")}), "ClosePanelRate",
                                nullptr, "PanelRate"},
                      PopInCase{"RecordsClose", Steps({Home(), Click("btRank")}), "CloseRecords",
                                nullptr, "RecordsPanel"}),
    [](const auto& info) { return std::string(info.param.name); });

// The dragged piece is drawn over everything (the item row, the banner) while it is held,
// and back in its place once dropped.
TEST(DraggedPiece, DrawsOnTopWhileHeld) {
    const Sandbox sandbox(10);
    const RunResult start = sandbox.Play(Steps({PressPlay(), Dump()}));
    ASSERT_EQ(start.status, 0) << start.err;
    const json& at = start.last()["tray"][0]["at"];
    const double x = at[0];
    const double y = at[1];
    const RunResult run = sandbox.Play(
        Steps({PressPlay(), Pointer("down", x, y), Pointer("move", x, y - 300),
               Pointer("move", x, -760), Dump(), Pointer("up", x, -760), Wait(0.5), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_TRUE(run.lines[0]["tray"][0]["on_top"]);
    EXPECT_FALSE(run.lines[1]["tray"][0]["on_top"]);
}

}  // namespace
}  // namespace plinkora::e2e
