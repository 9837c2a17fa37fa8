/*
 * Plays through the screens around the game: the quit dialog, the rating panel, the day and night
 * theme, start-up, the loading scenes and small decorations. The tests build just the objects a
 * component needs, advance a Runtime frame by frame at 60 frames per second, and compare state at
 * chosen frames, so durations appear as frame counts. Preferences, web page addresses and the
 * start-up object are bound for one test by scope objects. Several components keep static state,
 * which the tests reset or restore so that their order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "context/Context.h"
#include "platform/input/ScriptedEventSource.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/routines/Time.h"
#include "platform/scene/EffectPool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Bound.h"
#include "platform/system/Log.h"
#include "platform/system/RecordingUrlOpener.h"
#include "platform/system/UrlOpener.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "services/DataManager.h"
#include "shell/AppStartUp.h"
#include "shell/AutoDestroy.h"
#include "shell/AutoDisableObject.h"
#include "shell/CloudsMove.h"
#include "shell/FpsView.h"
#include "shell/Loadding.h"
#include "shell/LoadingSceneManager.h"
#include "shell/MainMenuController.h"
#include "shell/NightOrDayImageController.h"
#include "shell/PanelRate.h"
#include "shell/QuitController.h"
#include "shell/StartGameController.h"

namespace plinkora {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Prefs;

void Frames(platform::Runtime& runtime, int n) {
    for (int i = 0; i < n; ++i)
        runtime.Frame();
}

// ---- Quit dialog ----

class QuitDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears the static handle so that the new controller registers itself, which the first
        // test checks.
        QuitDialog::QuitControllerIns.Reset();
        GameObject* holder = GameObject::Create("QuitController");
        quit = holder->AddComponent<QuitController>();
        GameObject* backdrop = GameObject::Create("ExitPanelColor", holder);
        // The backdrop starts hidden and fully transparent and the panel inside it at zero scale,
        // the state from which the dialog fades and grows in.
        backdrop->SetActive(false);
        quit->ExitPanelColor = backdrop->AddComponent<platform::Image>(platform::Sprite{},
                                                                       Color::Black().WithAlpha(0));
        quit->ExitPanel = GameObject::Create("ExitPanel", backdrop);
        quit->ExitPanel->SetLocalScale(0.0f);
        runtime.Frame();
    }
    // One frame of the game controller's step, with or without the back key released.
    void Step(bool back) {
        // The event has to be queued before the frame that reads it; exitGame then runs after that
        // frame and sees the key as released in it.
        if (back) events.Push({platform::PlatformEvent::Type::BackKey, {}});
        runtime.Frame();
        quit->exitGame();
    }
    float Alpha() const { return quit->ExitPanelColor->color.a; }
    // Looks at the backdrop's own active flag, not its alpha: at the end of a fade-out it is
    // transparent but still active for a while.
    bool Shown() const { return quit->ExitPanelColor->gameObject().activeSelf(); }

    // The event source and the clock come before the runtime, which is given their addresses, so
    // they are destroyed after it.
    platform::ScriptedEventSource events;
    platform::SimulatedClock clock;
    platform::Runtime runtime{&events, nullptr, nullptr, clock};
    platform::PrefsScope prefs;
    QuitController* quit = nullptr;
};

// Alpha rises by 0.1 a step. Seven steps reach 0.7; the eighth would pass the limit of 186/255,
// about 0.729, so it is set to exactly that and the fade ends.
TEST_F(QuitDialogTest, BackFadesInBySevenTenthsThenClampsAndIgnoresASecondPress) {
    EXPECT_EQ(QuitDialog::QuitControllerIns.get(), quit);
    Step(true);
    EXPECT_TRUE(Shown());
    EXPECT_NEAR(Alpha(), 0.1f, 1e-5f);
    for (int step = 2; step <= 7; ++step) {
        // A second press within the fade only lets the fade go on.
        Step(step == 3);
        EXPECT_NEAR(Alpha(), 0.1f * step, 1e-5f) << step;
        EXPECT_EQ(quit->exitGameColor, QuitController::kFadingIn);
    }
    Step(false);
    EXPECT_FLOAT_EQ(Alpha(), 186.0f / 255.0f);
    EXPECT_EQ(quit->exitGameColor, QuitController::kIdle);
    // The panel's growth runs on frames, separately from the fade driven by exitGame.
    Frames(runtime, 10);
    EXPECT_FLOAT_EQ(quit->ExitPanel->localScale.x, 1.0f);
}

TEST_F(QuitDialogTest, NoDuringTheFadeInReversesFromTheAlphaReached) {
    for (int i = 0; i < 3; ++i)
        Step(i == 0);
    ASSERT_NEAR(Alpha(), 0.3f, 1e-5f);
    quit->OnButtonNoQuit();
    // "No" changes the direction and not the value: the next step goes from 0.3 to 0.2 instead of
    // starting from the full alpha.
    Step(false);
    EXPECT_NEAR(Alpha(), 0.2f, 1e-5f);
    EXPECT_EQ(quit->exitGameColor, QuitController::kFadingOut);
    // Three tenths down, give or take the float's last bit, then the clamp to nothing.
    for (int i = 0; i < 3; ++i)
        Step(false);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(quit->exitGameColor, QuitController::kIdle);
    // The fade is over but the object is still active, because hiding it hangs on a timer and not
    // on the alpha.
    EXPECT_TRUE(Shown());
    Frames(runtime, 12);  // 0.2 s after "no"
    EXPECT_FALSE(Shown());
}

TEST_F(QuitDialogTest, BackSoonAfterNoKeepsTheDialogOpen) {
    Step(true);
    quit->OnButtonNoQuit();
    Step(false);
    // The one step down undid the one step up, so the controller is idle again and will accept the
    // next press; during a fade it would ignore it.
    ASSERT_EQ(quit->exitGameColor, QuitController::kIdle);
    // Within the 0.2 s after "no", whose pending hide must not shut the reopened dialog.
    Step(true);
    // Half a second, well past the moment when the hide from "no" would have fired.
    Frames(runtime, 30);
    EXPECT_TRUE(Shown());
}

TEST_F(QuitDialogTest, YesEndsTheRunWithTheStoreFlushed) {
    Prefs::SetInt("SCORE", 42);
    quit->OnButtonYesQuit();
    // Quitting is a request noted by the runtime, so the test goes on running and can still read
    // the store.
    EXPECT_TRUE(runtime.quitRequested());
    EXPECT_EQ(Prefs::GetInt("SCORE"), 42);
}

// ---- Rating panel ----

class PanelRateTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel = GameObject::Create("PanelRate");
        rate = panel->AddComponent<PanelRate>();
        // OnClickRate and SetView take an index into this list, counted from zero, so the fifth
        // star is 4.
        for (int i = 0; i < 5; ++i) {
            rate->buttonStar.emplace_back(
                GameObject::Create("buttonStar", panel)->AddComponent<platform::Image>());
        }
        runtime.Frame();
    }
    // Draws the row as text, with '*' for exactly white and '.' for any other tint; SetView(1)
    // gives "**...".
    std::string Stars() const {
        std::string lit;
        for (const auto& star : rate->buttonStar)
            lit += star->color == Color::White() ? '*' : '.';
        return lit;
    }

    platform::Runtime runtime;
    platform::PrefsScope prefs;
    platform::RecordingUrlOpener urls;
    const platform::StoreWebPages pages{"https://store.example/details?id=",
                                        "https://store.example/search?q="};
    // Binds pages by address, so it has to be declared after them and be destroyed first.
    const platform::Binding<const platform::StoreWebPages> boundPages{&pages};
    GameObject* panel = nullptr;
    PanelRate* rate = nullptr;
};

TEST_F(PanelRateTest, AStarLightsUpToItStopsTheOfferAndClosesHalfASecondLater) {
    struct Case {
        int star;
        const char* lit;
        std::vector<std::string> opened;
    };
    // Of these stars just the last opens the store; lower ratings close the panel and open
    // nothing.
    const Case cases[] = {
        {2, "***..", {}},
        {0, "*....", {}},
        {4, "*****", {"https://store.example/details?id=com.orvia.plinkora"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        // The rows share one panel and one store, so the record of opened pages, the panel and the
        // offer flag are put back before each touch.
        urls.opened.clear();
        panel->SetActive(true);
        DataManager::CanShowRate(true);
        rate->OnClickRate(c.star);
        EXPECT_EQ(Stars(), c.lit);
        EXPECT_FALSE(DataManager::CanShowRate());
        // Half a second is 30 frames. The checks at 29 and 31 leave a frame on either side, so
        // they do not depend on which frame the timer rounds to.
        Frames(runtime, 29);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_TRUE(urls.opened.empty());
        Frames(runtime, 2);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(urls.opened, c.opened);
        // The stars keep their colours once the panel is shut.
        EXPECT_EQ(Stars(), c.lit);
    }
}

TEST_F(PanelRateTest, TouchingTheFifthStarTwiceOpensTheStoreOnce) {
    rate->OnClickRate(4);
    Frames(runtime, 10);
    rate->OnClickRate(4);
    // 50 frames after the first touch and 40 after the second, so a close started by either would
    // have happened by now.
    Frames(runtime, 40);
    EXPECT_EQ(urls.opened.size(), 1u);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PanelRateTest, NeverShowStopsTheOfferAndClosesAtOnce) {
    // SetView lights the stars without turning the offer off, unlike OnClickRate.
    rate->SetView(1);
    EXPECT_EQ(Stars(), "**...");
    EXPECT_TRUE(DataManager::CanShowRate());
    rate->NeverShow();
    EXPECT_FALSE(DataManager::CanShowRate());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(urls.opened.empty());
}

TEST(StoreLinks, OnlyPlainStoreLinksBecomeWebPages) {
    {
        const platform::StoreWebPages pages{"https://w/d?id=", "https://w/s?q="};
        // Holds for this block alone. After the closing brace no web pages are bound, and the same
        // store link comes back unchanged.
        const platform::Binding<const platform::StoreWebPages> bound(&pages);
        EXPECT_EQ(platform::UrlOpener::ForDesktop("market://details?id=com.a.b"),
                  "https://w/d?id=com.a.b");
        EXPECT_EQ(platform::UrlOpener::ForDesktop("market://search?q=pub:Orvia%20Games"),
                  "https://w/s?q=pub:Orvia%20Games");
        // Anything that could change what the web page's URL means stays as it was.
        EXPECT_EQ(platform::UrlOpener::ForDesktop("market://details?id=a&b=c"),
                  "market://details?id=a&b=c");
        // A link that is not a store link passes through even while pages are bound.
        EXPECT_EQ(platform::UrlOpener::ForDesktop("https://x/y"), "https://x/y");
    }
    EXPECT_EQ(platform::UrlOpener::ForDesktop("market://details?id=com.a.b"),
              "market://details?id=com.a.b");
}

// ---- Day/night theme ----

class ThemeTest : public ::testing::Test {
protected:
    // The pictures, title and edge colours are filled in before the first frame, in which the
    // theme is applied from the stored value.
    void Build() {
        GameObject* holder = GameObject::Create("Theme");
        theme = holder->AddComponent<NightOrDayImageController>();
        picture = GameObject::Create("Background", holder)->AddComponent<platform::Image>();
        theme->NightDayList.push_back({&picture->gameObject(), kNight, kDay});
        theme->NameGame = GameObject::Create("NameGame", holder)->AddComponent<platform::Text>();
        theme->nightEdges = Color::Rgba8(1, 2, 3);
        theme->dayEdges = Color::Rgba8(4, 5, 6);
        runtime.Frame();
    }
    // Requires picture, title and clear colour together, so a theme applied by halves counts as
    // neither night nor day.
    bool ShowsNight() const {
        return picture->sprite == kNight &&
               theme->NameGame->color == NightOrDayImageController::kNightTitle &&
               runtime.clearColor() == theme->nightEdges;
    }
    bool ShowsDay() const {
        return picture->sprite == kDay &&
               theme->NameGame->color == NightOrDayImageController::kDayTitle &&
               runtime.clearColor() == theme->dayEdges;
    }

    // Arbitrary but different ids, so that the two pictures can be told apart.
    static constexpr platform::Sprite kNight{7};
    static constexpr platform::Sprite kDay{3};
    platform::Runtime runtime;
    platform::PrefsScope prefs;
    NightOrDayImageController* theme = nullptr;
    platform::Image* picture = nullptr;
};

TEST_F(ThemeTest, TheButtonFlipsTheStoredThemeAndEveryThemedPart) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        int afterPress;
    };
    // Only a stored 1 means night. A 2 reads as day, and the press writes 1 instead of counting on
    // from 2.
    const Case cases[] = {{"fresh", std::nullopt, 1}, {"two reads as day", 2, 1}, {"night", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteKey("FirstNightDays");
        if (c.stored) Prefs::SetInt("FirstNightDays", *c.stored);
        Build();
        // An empty optional never equals 1, so the fresh case falls in with day.
        const bool startsNight = c.stored == 1;
        EXPECT_TRUE(startsNight ? ShowsNight() : ShowsDay());
        // No board in this scene: the pictures and the title switch all the same.
        theme->OnButtonNightOrDay();
        EXPECT_EQ(Prefs::GetInt("FirstNightDays"), c.afterPress);
        EXPECT_TRUE(startsNight ? ShowsDay() : ShowsNight());
        theme->OnButtonNightOrDay();
        EXPECT_TRUE(startsNight ? ShowsNight() : ShowsDay());
        // The frame after Destroy lets the old theme go before the next row builds its own.
        platform::Object::Destroy(&theme->gameObject());
        runtime.Frame();
    }
}

// ---- The app's start-up ----

TEST(AppStartUp, TheFirstSceneRunsTheBoundStartUpOnlyWhileNoneHasRun) {
    // Start-up is guarded by two conditions: an object must be bound, and Context::isInit must not
    // be set yet.
    struct CountingStartUp final : AppStartUp {
        void Run() override { ++runs; }
        int runs = 0;
    };
    struct Case {
        bool alreadyRun;
        bool bound;
        int runs;
    };
    const Case cases[] = {{false, true, 1}, {true, true, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "run before " << c.alreadyRun << ", bound " << c.bound);
        platform::Runtime runtime;
        CountingStartUp startUp;
        // A null pointer stands for nothing bound, and the scene must then start without running
        // anything.
        const platform::Binding<AppStartUp> bound(c.bound ? &startUp : nullptr);
        // Static and so shared between rows; it is set here for each and put back to false after
        // the loop for later tests.
        Context::isInit = c.alreadyRun;
        GameObject::Create("StartGame")->AddComponent<StartGameController>();
        // A second frame shows that the start-up is not run again.
        Frames(runtime, 2);
        EXPECT_EQ(startUp.runs, c.runs);
    }
    Context::isInit = false;
}

// ---- Loading scene ----

class LoadingTest : public ::testing::Test {
protected:
    // The scene to load takes `stages` frames to build.
    void Build(int stages, std::string scene = "Main") {
        scene_ = scene;
        // One copy of the builder for each stage. A stage is built per frame, so the number of
        // stages sets how long the load takes.
        std::vector<platform::SceneManager::Builder> builders(
            static_cast<std::size_t>(stages),
            [](platform::Scene&) { GameObject::Create("Built"); });
        platform::SceneManager::Register(scene, std::move(builders));
        LoadingSceneManager::sceneToLoad = scene;
        GameObject* holder = GameObject::Create("Loading");
        bar = GameObject::Create("Bar", holder)->AddComponent<platform::Image>();
        // The holder is active here, so the component's first-run setup happens at once: it counts
        // the play and forces the speed. The speed assigned below comes later and therefore stays.
        manager = holder->AddComponent<LoadingSceneManager>(LoadingSceneManager{});
        holder->SetActive(false);
        manager->progressBar = bar;
        manager->speedLoad = 0.5f;
        holder->SetActive(true);
    }
    // The scene name is static, so it is put back for the tests that follow.
    void TearDown() override { LoadingSceneManager::sceneToLoad = "Kestrel"; }
    bool Switched() const { return platform::SceneManager::GetActiveScene().name() == scene_; }

    platform::Runtime runtime;
    platform::PrefsScope prefs;
    platform::Image* bar = nullptr;
    LoadingSceneManager* manager = nullptr;
    std::string scene_;
};

TEST_F(LoadingTest, FirstRunCountsAndForcesTheSpeed) {
    // The store is fresh, so the play count goes from 0 to 1.
    Build(1);
    EXPECT_EQ(DataManager::NumberPlay(), 1);
    EXPECT_FLOAT_EQ(manager->speedLoad, 0.5f);  // set by the scene after creation here
}

TEST_F(LoadingTest, TheSceneSpeedStaysOnlyOnLaterRunsWithTheOpenAdvertOn) {
    struct Case {
        int before;
        bool openAds;
        float speed;
    };
    // The first row is a first run and the second has the open advert off; both force the speed to
    // 2. The third is a later run with the advert on and keeps the scene's 0.7.
    for (const Case& c : {Case{0, true, 2.0f}, Case{3, false, 2.0f}, Case{3, true, 0.7f}}) {
        Prefs::SetInt("NUMBER_PLAY", c.before);
        DataManager::ShowOpenAds(c.openAds);
        GameObject* holder = GameObject::Create("Loading");
        // Hidden while the speed is set, so the setup runs at SetActive(true) and finds 0.7
        // already there, the reverse of the order in Build.
        holder->SetActive(false);
        auto* loading = holder->AddComponent<LoadingSceneManager>();
        loading->speedLoad = 0.7f;
        holder->SetActive(true);
        EXPECT_EQ(DataManager::NumberPlay(), c.before + 1);
        EXPECT_FLOAT_EQ(loading->speedLoad, c.speed) << c.before << c.openAds;
        platform::Object::Destroy(holder);
    }
}

TEST_F(LoadingTest, AFastLoadStillWaitsTheDelayAndTheBarAtNinetyFivePercent) {
    struct Case {
        float speed;
        const char* later;  // which rule holds the switch back longer
    };
    for (const Case& c : {Case{2.0f, "bar"}, Case{40.0f, "delay"}}) {
        SCOPED_TRACE(c.later);
        // The case label doubles as the scene name. With a shared name the second case would find
        // itself already switched before its first frame.
        Build(1, c.later);
        manager->speedLoad = c.speed;
        // The three marks below hold the first frame at which something became true, and 0 means
        // not yet.
        int frame = 0;
        int loaded = 0;
        int done = 0;
        int full = 0;
        // The limit of 600 frames, ten seconds, turns a load that never finishes into a failure
        // instead of an endless loop.
        while (!Switched() && frame < 600) {
            runtime.Frame();
            ++frame;
            if (Switched()) break;
            if (!loaded && manager->progress == 1.0f) loaded = frame;
            if (!done && manager->isLoadDone) done = frame;
            if (!full && bar->fillAmount >= 0.95f) full = frame;
        }
        ASSERT_TRUE(Switched());
        ASSERT_TRUE(loaded && done && full);
        EXPECT_GE(done - loaded, 60);  // a second of real time after the load
        // The bar's check in the frame after the delay allows it (or in the frame the bar
        // passes 95 %), and the scene replaces this one at the start of the next frame.
        EXPECT_EQ(frame, std::max(done + 2, full + 1));
        // Confirms that the two speeds really exercise different rules: the slow bar outlasts the
        // delay, the fast one does not.
        EXPECT_EQ(std::string(full > done ? "bar" : "delay"), c.later);
    }
}

TEST_F(LoadingTest, ALongFrameTimesTheSpeedJumpsTheBarToTheProgress) {
    // Three stages keep the load unfinished after two frames, so the progress is above zero and
    // the bar has something partial to jump to.
    Build(3);
    manager->speedLoad = 60.0f;  // frame time 1/60 s × 60 = 1
    Frames(runtime, 2);
    // Taken before the next frame because the bar is compared with the progress it had then.
    const float progress = manager->progress;
    ASSERT_GT(progress, 0.0f);
    runtime.Frame();
    EXPECT_FLOAT_EQ(bar->fillAmount, progress);
}

TEST_F(LoadingTest, ASceneThatIsNotPartOfTheAppKeepsTheCurrentOne) {
    Build(1);
    LoadingSceneManager::sceneToLoad = "StackoraGame";
    GameObject* holder = GameObject::Create("Other");
    auto* other = holder->AddComponent<LoadingSceneManager>();
    // Over three seconds, far longer than the delay after a finished load, so isLoadDone staying
    // false means the failed load was not taken for a finished one.
    Frames(runtime, 200);
    EXPECT_TRUE(other->asyncOperation->failed());
    EXPECT_FALSE(other->isLoadDone);
}

TEST(SceneLoaders, TheSimpleLoaderMirrorsTheLoadOnItsSliderFromTheFirstFrame) {
    platform::Runtime runtime;
    std::vector<platform::SceneManager::Builder> stages(3, [](platform::Scene&) {});
    platform::SceneManager::Register("Main", std::move(stages));
    platform::SceneManager::SetBuildOrder({"Loading", "Main"});
    GameObject* holder = GameObject::Create("Loader");
    holder->SetActive(false);
    // The slider is attached while the holder is inactive, so it is in place when the loader wakes
    // and starts to mirror the load.
    auto* slider = GameObject::Create("Slide", holder)->AddComponent<platform::Slider>();
    holder->AddComponent<Loadding>()->slide = slider;
    holder->SetActive(true);
    // The load starts in the first frame; each later frame builds one stage of three.
    std::vector<float> seen;
    // Read after each frame, the slider should show 0, 1/3, 2/3 and 1.
    for (int i = 0; i < 4; ++i) {
        runtime.Frame();
        seen.push_back(slider->value());
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen[0], 0.0f);
    EXPECT_NEAR(seen[1], 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(seen[2], 2.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(seen[3], 1.0f, 1e-5f);
    // A full slider does not mean the scene has changed; the switch comes one frame later.
    runtime.Frame();
    EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), "Main");
}

TEST(SceneLoaders, TheMenuButtonsForOtherGamesKeepTheCurrentScene) {
    platform::Runtime runtime;
    std::vector<std::string> errors;
    // The sink writes into a local vector, so it has to be removed before that vector goes out of
    // scope. Other log levels are passed over.
    const int sink = platform::Log::AddSink([&](platform::LogLevel level, std::string_view line) {
        if (level == platform::LogLevel::Error) errors.emplace_back(line);
    });
    GameObject* holder = GameObject::Create("Menu");
    auto* menu = holder->AddComponent<MainMenuController>();
    menu->LoadStackoraGame();
    menu->LoadTessaroGame();
    runtime.Frame();
    platform::Log::RemoveSink(sink);
    // One error for each of the two buttons. The menu object must survive and the starting scene
    // stay active.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_TRUE(holder->alive());
    EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), "Untitled");
}

// ---- Decorations ----

TEST(Decorations, ACloudStartedAtTheRightEdgeWrapsAfterCrossingTheWidth) {
    platform::Runtime runtime;
    GameObject* sky = GameObject::Create("Sky");
    sky->size = {200, 100};
    GameObject* cloud = GameObject::Create("Cloud", sky);
    auto* move = cloud->AddComponent<CloudsMove>();
    runtime.Frame();
    // The limit comes out at twice the parent's width, 400 for a sky 200 wide, and is known only
    // after the first frame.
    ASSERT_FLOAT_EQ(move->maxX, 400.0f);
    cloud->localPosition = {move->maxX, 30, 5};
    // From 400 to -400 is 800 units, so this is 800 divided by the step. Checking two steps short
    // of it and then two past it leaves room for rounding.
    const int steps = static_cast<int>(2 * move->maxX / CloudsMove::kStep);
    for (int i = 0; i < steps - 2; ++i)
        move->FixedUpdate();
    // Still just right of the left limit, so the cloud has not wrapped early. Height is kept,
    // while the z of 5 set above has become 0.
    EXPECT_GT(cloud->localPosition.x, -move->maxX + 0.1f);
    EXPECT_FLOAT_EQ(cloud->localPosition.y, 30.0f);
    EXPECT_FLOAT_EQ(cloud->localPosition.z, 0.0f);
    for (int i = 0; i < 4; ++i)
        move->FixedUpdate();
    EXPECT_GT(cloud->localPosition.x, move->maxX - 1.0f);
}

TEST(Decorations, TheReadoutSaysPauseWithinHalfASecondOfTheTimeStopping) {
    platform::Runtime runtime;
    GameObject* object = GameObject::Create("FpsView");
    object->AddComponent<platform::Text>();
    auto* fps = object->AddComponent<FpsView>();
    Frames(runtime, 60);
    EXPECT_EQ(fps->label, "FPS :60");
    platform::Time::SetTimeScale(0.0f);
    // At 60 frames a second, 31 frames are just over half a second. The readout has to measure
    // real time here, since scaled time no longer advances.
    Frames(runtime, 31);
    EXPECT_EQ(fps->label, "Pause");
    EXPECT_EQ(object->GetComponent<platform::Text>()->text, "Pause");
    // The time scale is global, so it is put back for the tests that follow.
    platform::Time::SetTimeScale(1.0f);
}

TEST(Decorations, SelfEndingObjectsGoBackToTheirPoolOrHideAfterTheirTime) {
    platform::Runtime runtime;
    GameObject* holder = GameObject::Create("Effects");
    auto* pool = holder->AddComponent<platform::EffectPool>();
    GameObject* prefab = GameObject::Create("Sparkle", holder);
    // The prefab stays inactive, so it is a pattern to copy and does not run out its own time.
    prefab->SetActive(false);
    prefab->AddComponent<AutoDestroy>()->LiveTime = 0.5f;
    pool->prefab = prefab;
    GameObject* toast = GameObject::Create("Toast");
    toast->SetActive(false);
    toast->AddComponent<AutoDisableObject>()->TimeDisable = 0.25f;

    GameObject* first = pool->Take(nullptr, {10, 20, 0});
    toast->SetActive(true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool->lentCount(), 1);
    // 16 frames are just past the toast's 0.25 s (15 frames) and well short of the effect's 0.5 s
    // (30 frames); another 16 take the effect past its end too.
    Frames(runtime, 16);
    EXPECT_FALSE(toast->activeSelf());
    EXPECT_TRUE(first->activeSelf());
    Frames(runtime, 16);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool->freeCount(), 1);
    // The returned object is lent again, and its time starts afresh.
    EXPECT_EQ(pool->Take(nullptr, {}), first);
    // 20 frames are short of a new 30-frame life. Time carried over from the first loan would have
    // ended it already.
    Frames(runtime, 20);
    EXPECT_TRUE(first->activeSelf());
}

}  // namespace
}  // namespace plinkora
