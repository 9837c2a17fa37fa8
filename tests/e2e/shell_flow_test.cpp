// The frame around the game, driven headless through the real binary: the loading scene's
// timing, the home overlay's buttons, the theme, the quit dialog and the rating panel.
#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

// A dump after every frame, n times.
json DumpEachFrame(int n) {
    // Starting from an array and not from a null value keeps the result a valid list of steps even
    // when n is 0.
    json steps = json::array();
    for (int i = 0; i < n; ++i) {
        // The frame goes before its dump, so the first dump shows the state after one frame and n
        // frames give n dumps.
        steps.push_back(Frames(1));
        steps.push_back(Dump());
    }
    return steps;
}

// Waits until both buttons can be used, since they are not there from the first frame. The result
// is a list of steps that callers put as one entry in front of their own.
json Home() {
    return json::array({Until("btSetting"), Until("btPlay")});
}

TEST(LoadingScene, SwitchesOnlyAfterTheDelayAndWithTheBarAtNinetyFivePercent) {
    // Both runs share this sandbox, which is how the second finds the count left by the first and
    // reports NUMBER_PLAY as 2.
    const Sandbox sandbox(10);
    struct Run {
        int numberPlay;
        double speedLoad;  // forced to 2 on the first run, the scene's value later
    };
    // The remote configuration enables the app-open advert, so the later run keeps the
    // scene's speed (a disabled advert forces 2 as the first run does).
    const auto remote = sandbox.root() / "remote.json";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the program reads it.
    std::ofstream(remote) << R"({"ShowOpenAds": 0})";
    for (const Run& want : {Run{1, 2.0}, Run{2, 1.2}}) {
        SCOPED_TRACE(want.numberPlay);
        const RunResult run = sandbox.Play(
            DumpEachFrame(300), {"--from-launch", "--remote-config", "file://" + remote.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        const json& first = run.lines.front();
        EXPECT_EQ(first["scene"], "LoadingScene");
        EXPECT_EQ(first["prefs"]["NUMBER_PLAY"], want.numberPlay);
        EXPECT_NEAR(first["loading"]["speedLoad"].get<double>(), want.speedLoad, 1e-6);

        // Both stay at -1 until seen: the first frame at full progress, and the first frame in
        // another scene.
        int loaded = -1;
        int switched = -1;
        double lastFill = 0;
        bool lastDone = false;
        for (const json& state : run.lines) {
            // Stopping here leaves lastFill and lastDone as they were in the last frame of the
            // loading scene, which is the frame that decided the switch.
            if (state["scene"] != "LoadingScene") {
                switched = state["frame"];
                break;
            }
            const json& loading = state["loading"];
            // Only the first frame at full progress counts; later ones would shorten the measured
            // delay.
            if (loaded < 0 && loading["progress"] == 1.0) loaded = state["frame"];
            lastFill = loading["fill"];
            lastDone = loading["isLoadDone"];
        }
        // Without this check a load that never finished would leave -1 and make the delay below
        // look longer than it was.
        ASSERT_GT(loaded, 0);
        ASSERT_GT(switched, 0) << "still loading after 300 frames";
        // A second of real time after the load, then the bar past 95 % in the frame before.
        EXPECT_GE(switched - loaded, 60);
        EXPECT_TRUE(lastDone);
        EXPECT_GE(lastFill, 0.95);
    }
}

TEST(HomeOverlay, TheButtonsGrowInTogetherThenThePlayButtonPulses) {
    const Sandbox sandbox(10);
    // Frames after the one in which the main scene, and with it the overlay, started.
    struct Check {
        // Frames are absolute here and turned into differences when the steps are built.
        int frame;
        double play;
        double others;
        bool looping;
    };
    // The rows follow from 60 frames a second. A beat is 18 frames up and 18 down, so from 595 two
    // beats take 72 frames and the rest of 5 s takes 300: 595 + 72 + 300 = 967, just before the
    // next pulse. Another 19 frames reach its peak at 986. A change to a duration moves all the
    // rows after it.
    const Check checks[] = {
        {46, 0.0, 0.0, false},  // waiting its 0.8 s
        {56, 1.2, 1.2, false},  // grown in 0.15 s
        {59, 1.0, 1.0, true},   // settled in 0.05 s
        {595, 1.0, 1.0, true},  // 9 s of rest
        {614, 1.1, 1.0, true},  // the play button swells for 0.3 s
        {632, 1.0, 1.0, true},  // and back
        {967, 1.0, 1.0, true},  // two beats, then 5 s of rest
        {986, 1.1, 1.0, true},  // the next pulse
    };
    json steps = json::array();
    int at = 0;
    for (const Check& check : checks) {
        // Each step advances only by the gap to the row before: 46 frames, then 56 - 46 = 10, then
        // 3, and so on.
        steps.push_back(Frames(check.frame - at));
        steps.push_back(Dump());
        at = check.frame;
    }
    const RunResult run = sandbox.Play(steps);
    ASSERT_EQ(run.status, 0) << run.err;
    // The loop below pairs each dump with its row by index, so the counts must agree first.
    ASSERT_EQ(run.lines.size(), std::size(checks));
    for (std::size_t i = 0; i < std::size(checks); ++i) {
        SCOPED_TRACE(checks[i].frame);
        const json& home = run.lines[i]["home"];
        // The tolerance allows for a scale sampled at a whole frame, slightly off the exact end of
        // a movement.
        EXPECT_NEAR(home["scales"]["btPlay"].get<double>(), checks[i].play, 2e-3);
        EXPECT_NEAR(home["scales"]["btRate"].get<double>(), checks[i].others, 2e-3);
        EXPECT_NEAR(home["scales"]["btSetting"].get<double>(), checks[i].others, 2e-3);
        EXPECT_EQ(home["loopBtPlay"], checks[i].looping);
    }
}

TEST(HomeOverlay, TheSoundButtonPressedTwiceReturnsTheSwitch) {
    const Sandbox sandbox(10);
    const RunResult run = sandbox.Play(
        Steps({Home(), Click("ONbuttonSetSound"), Dump(), Click("ONbuttonSetSound"), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    // The preference works in reverse: 1 means the sound is off and 0 means it is on.
    EXPECT_EQ(run.lines[0]["prefs"]["Sound"], 1);
    EXPECT_EQ(run.lines[1]["prefs"]["Sound"], 0);
    // The records button waits hidden for its panel.
    EXPECT_FALSE(run.lines[0]["texts"].contains("btRank"));
}

// The settings' sound row pressed as a player does: it goes round off, low, medium and high,
// clicking at every level it turns to; the label, all three sound buttons and the audio back
// end follow, and the level is what the next start plays at. The home and pause switches
// turn it off and back on at that level, and the row shows what they left.
TEST(Settings, TheSoundRowGoesRoundItsLevelsAndTheLevelIsKept) {
    // One level as seen from outside: its name in the dump, the text on the settings row, the
    // picture on the buttons and the volume given to the audio back end.
    struct Level {
        const char* name;
        const char* label;
        const char* icon;
        double volume;
    };
    const Level off{"off", "Sound: Off", "icon_sound_off", 0.0};
    const Level low{"low", "Sound: Low", "icon_sound_low", 0.25};
    const Level medium{"medium", "Sound: Medium", "icon_sound_medium", 0.5};
    const Level high{"high", "Sound: High", "icon_sound_high", 1.0};
    // The level, and the picture on the sound button in sight.
    const auto expect = [](const json& line, const Level& want, const char* button) {
        SCOPED_TRACE(want.name);
        EXPECT_EQ(line["sound"]["level"], want.name);
        EXPECT_NEAR(line["sound"]["volume"].get<double>(), want.volume, 1e-6);
        // The icon is looked up by button, because the home, settings and pause switches each have
        // a picture that must follow the same level.
        EXPECT_EQ(line["sound"]["icons"][button], want.icon) << button;
    };
    const Sandbox sandbox(10);
    // The frame after the click lets its effect reach the label, the icon and the sound count
    // before the dump.
    const json press = json::array({Click("BtSound2"), Frames(1), Dump()});
    const RunResult round =
        sandbox.Play(Steps({Home(), Click("btSetting"), Until("BtSound2"), Wait(0.5), Dump(), press,
                            press, press, press, press, press, press}));
    ASSERT_EQ(round.status, 0) << round.err;
    ASSERT_EQ(round.lines.size(), 8u);
    // The state before any press, then the result of each of the seven presses. Going on past a
    // full round shows that high leads back to off, and ending on medium leaves a level that is
    // neither the initial one nor off.
    const Level* order[] = {&high, &off, &low, &medium, &high, &off, &low, &medium};
    for (std::size_t i = 0; i < round.lines.size(); ++i) {
        SCOPED_TRACE(i);
        expect(round.lines[i], *order[i], "BtSound2");
        EXPECT_EQ(round.lines[i]["texts"]["Sound"], order[i]->label);
        // The first dump has none before it to compare the sound count with.
        if (i == 0) continue;
        const int clicks = round.lines[i]["sounds_played"].get<int>() -
                           round.lines[i - 1]["sounds_played"].get<int>();
        // Comparing addresses works because the table points at the four constants above. Turning
        // to off plays nothing; each other level plays exactly one click.
        EXPECT_EQ(clicks, order[i] == &off ? 0 : 1);
    }
    // Two preferences describe the sound: Sound says whether it is off, and SoundVolume holds the
    // level, 2 for medium.
    EXPECT_EQ(round.last()["prefs"]["Sound"], 0);
    EXPECT_EQ(round.last()["prefs"]["SoundVolume"], 2);

    // A new process on the same sandbox, so the first dump shows the level read back from the
    // store. Each switch is then pressed twice, off and on again, and the settings row is looked
    // at while the home switch has the sound off.
    const RunResult kept = sandbox.Play(Steps({Home(),
                                               Dump(),
                                               Click("ONbuttonSetSound"),
                                               Frames(1),
                                               Click("btSetting"),
                                               Until("BtSound2"),
                                               Wait(0.5),
                                               Dump(),
                                               Click("CloseSetting"),
                                               Wait(0.5),
                                               Click("ONbuttonSetSound"),
                                               Frames(1),
                                               Dump(),
                                               PressPlay(),
                                               Click("OnbuttonPause"),
                                               Until("OnButtonSound", 2.0),
                                               Wait(0.2),
                                               Click("OnButtonSound"),
                                               Frames(1),
                                               Dump(),
                                               Click("OnButtonSound"),
                                               Frames(1),
                                               Dump()}));
    ASSERT_EQ(kept.status, 0) << kept.err;
    ASSERT_EQ(kept.lines.size(), 5u);
    // One pair for each dump: the level expected and the button whose picture is checked, as a
    // different panel is in sight each time.
    const std::pair<const Level*, const char*> then[] = {{&medium, "ONbuttonSetSound"},
                                                         {&off, "BtSound2"},
                                                         {&medium, "ONbuttonSetSound"},
                                                         {&off, "OnButtonSound"},
                                                         {&medium, "OnButtonSound"}};
    for (std::size_t i = 0; i < kept.lines.size(); ++i) {
        SCOPED_TRACE(i);
        expect(kept.lines[i], *then[i].first, then[i].second);
    }
    EXPECT_EQ(kept.lines[1]["texts"]["Sound"], "Sound: Off");
    // Switching off and on does not touch the stored level, which is why it can come back as
    // medium and not as high.
    EXPECT_EQ(sandbox.Run({"prefs", "get", "SoundVolume"}).out, "2\n");
    EXPECT_EQ(sandbox.Run({"prefs", "get", "Sound"}).out, "0\n");
}

TEST(Theme, ToggledTwiceEveryPictureChangesAndBackAndTheChoiceSurvivesARestart) {
    const Sandbox sandbox(10);
    const json toggle = json::array({Click("OnButtonNightOrDay"), Frames(1), Dump()});
    const RunResult run = sandbox.Play(
        Steps({Home(), Dump(), Click("btSetting"), Wait(0.5), toggle, toggle, toggle}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 4u);
    const json& day = run.lines[0]["theme"];
    // The number of pictures is taken from the program and not fixed here, so a new picture needs
    // no change to this test. The lower bound keeps a count of nothing from passing.
    const int pictures = day["day_pictures"];
    EXPECT_GT(pictures, 8);
    EXPECT_EQ(day["night_pictures"], 0);
    EXPECT_EQ(day["title"], json::array({89, 67, 51}));
    for (int i = 1; i <= 3; ++i) {
        // Odd presses give night and even ones day: night, day, night.
        const bool night = i % 2 == 1;
        SCOPED_TRACE(i);
        const json& theme = run.lines[i]["theme"];
        EXPECT_EQ(run.lines[i]["prefs"]["FirstNightDays"], night ? 1 : 0);
        // All pictures have to change sides together; one left behind would make both counts
        // wrong.
        EXPECT_EQ(theme["night_pictures"], night ? pictures : 0);
        EXPECT_EQ(theme["day_pictures"], night ? 0 : pictures);
        EXPECT_EQ(theme["title"], night ? json::array({24, 48, 83}) : json::array({89, 67, 51}));
    }
    // Three presses end on night, which is not what a new sandbox starts with, so a choice that
    // was lost would show here.
    const RunResult again = sandbox.Play(Steps({Frames(1), Dump()}));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.lines[0]["theme"]["night_pictures"], pictures);
}

TEST(QuitDialog, FadesInBySteppedAlphaAndASecondPressDoesNotRestartIt) {
    const Sandbox sandbox(10);
    json steps = Steps({Home(), {{"key", "back"}}, Dump()});
    for (int i = 0; i < 8; ++i) {
        // The second key press takes the place of a frame step and the alpha still grows by one
        // step, from 0.3 to 0.4. A restarted fade would fall back to 0.1.
        if (i == 2)
            steps.push_back({{"key", "back"}});
        else
            steps.push_back(Frames(1));
        steps.push_back(Dump());
    }
    const RunResult run = sandbox.Play(steps);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 9u);
    // The alpha grows by 0.1 a frame and stops at 186 / 255, about 0.729, so the step after 0.7 is
    // cut short before 0.8. The last two values show that it stays there.
    const double want[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 186.0 / 255, 186.0 / 255};
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        EXPECT_NEAR(run.lines[i]["quit"]["alpha"].get<double>(), want[i], 1e-5) << i;
        EXPECT_TRUE(Has(run.lines[i]["panels"], "ExitPanel")) << i;
    }
    EXPECT_EQ(run.lines.back()["quit"]["exitGameColor"], 0);
}

TEST(QuitDialog, BackReachesTheDialogFromHomeGameAndPause) {
    const Sandbox sandbox(10);
    // The wait lets the dialog finish opening before the dump.
    const json back = json::array({{{"key", "back"}}, Wait(0.3), Dump()});
    // The wait after "no" gives the dialog time to close, so that the next press reaches what lies
    // under it.
    const json no = json::array({Until("OnButtonNoQuit"), Click("OnButtonNoQuit"), Wait(0.4)});
    const RunResult run = sandbox.Play(
        Steps({Home(), back, no, PressPlay(), back, no, Click("OnbuttonPause"), Wait(0.5), back}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    // What must still be open under the dialog in each round; the game itself has no panel, hence
    // the null.
    const char* under[] = {"HomePanel", nullptr, "PausePanel"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const json& panels = run.lines[i]["panels"];
        EXPECT_TRUE(Has(panels, "ExitPanel"));
        // The dialog draws over whatever was open.
        EXPECT_EQ(panels.back(), "ExitPanel");
        if (under[i]) {
            EXPECT_TRUE(Has(panels, under[i]));
        }
    }
    // During play the dialog is the only panel, so nothing left over from the home overlay may be
    // listed.
    EXPECT_EQ(run.lines[1]["panels"], json::array({"ExitPanel"}));
}

TEST(QuitDialog, YesEndsTheProcessCleanlyWithTheStoreIntact) {
    const Sandbox sandbox(8);
    // The sound switched off on the pause panel just before quitting must be kept.
    const RunResult run = sandbox.Play(Steps({PressPlay(),
                                              Click("OnbuttonPause"),
                                              Wait(0.5),
                                              Click("OnButtonSound"),
                                              {{"key", "back"}},
                                              Wait(0.3),
                                              Click("OnButtonYesQuit"),
                                              Frames(30),
                                              Dump()}),
                                       {"--verbose"});
    // Quitting through the dialog counts as success, even though steps of the script were left
    // undone.
    EXPECT_EQ(run.status, 0) << run.err;
    // Nothing after "yes" ran.
    EXPECT_TRUE(run.lines.empty()) << run.out;
    EXPECT_NE(run.err.find("the app quit during step 9"), std::string::npos) << run.err;
    // These values are read by separate processes, so they come from the store and not from the
    // memory of the run that quit.
    EXPECT_EQ(sandbox.Run({"prefs", "get", "Sound"}).out, "1\n");
    EXPECT_EQ(sandbox.Run({"prefs", "get", "firstTimePlay"}).out, "1\n");
    // Two characters are a single digit and the newline, so a value was stored, whichever piece
    // the tray held.
    EXPECT_EQ(sandbox.Run({"prefs", "get", "numberPiece0"}).out.size(), 2u);
}

TEST(RatingPanel, StarsCloseThePanelAndOnlyTheFifthOpensTheStorePage) {
    struct Case {
        const char* press;
        bool opensStore;
    };
    for (const Case& c :
         {Case{"buttonStar2", false}, Case{"buttonStar4", true}, Case{"NeverShow", false}}) {
        SCOPED_TRACE(c.press);
        // Each case needs a sandbox of its own, because the press before it has already set
        // SHOW_RATE.
        const Sandbox sandbox(10);
        const RunResult run =
            sandbox.Play(Steps({Home(), Click("btRate"), Wait(0.4), Dump(), Click(c.press),
                                Frames(1), Dump(), Wait(0.6), Dump()}));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(Has(run.lines[0]["panels"], "PanelRate"));
        // The preference is set one frame after the press, with each of the three buttons; the
        // panel is given another 0.6 s to close.
        EXPECT_EQ(run.lines[1]["prefs"]["SHOW_RATE"], 1);
        EXPECT_FALSE(Has(run.lines[2]["panels"], "PanelRate"));
        // A headless run opens no browser, so the page's address on stderr is the sign that it was
        // asked for.
        const bool opened =
            run.err.find("https://play.google.com/store/apps/details?id=com.orvia.plinkora") !=
            std::string::npos;
        EXPECT_EQ(opened, c.opensStore) << run.err;
    }
}

}  // namespace
}  // namespace plinkora::e2e
