/*
 * Pins down how AppOptions::Parse turns a list of words into run settings, a command or a help
 * request, and when it throws platform::UsageError instead. The words come without the program's
 * name. Where a setting left out depends on the kind of run, the tests ask FrameLimit() and
 * AdsOn(), which combine several options. The larger tests are tables whose rows pair the words
 * with the expected result, and SCOPED_TRACE prints the words so that a failure names its row.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include "platform/cli/UsageError.h"

namespace {

using plinkora::AppOptions;
using Words = std::vector<std::string>;

TEST(AppOptions, AcceptsEveryOptionInEitherSpelling) {
    // The two spellings are mixed on purpose: "--frames 30" spends two words and "--board-size=8"
    // one, so a miscounted step would misread the option after it.
    const AppOptions o = AppOptions::Parse(
        {"--data-dir", "/tmp/p", "--board-size=8", "--frames", "30", "--screenshot=shot.png"});
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/p"));
    EXPECT_EQ(o.boardSize, 8);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.screenshot, std::filesystem::path("shot.png"));
    EXPECT_FALSE(o.headless);
    EXPECT_TRUE(o.command.empty());
    EXPECT_EQ(o.FrameLimit(), 30);
}

TEST(AppOptions, FrameLimitDependsOnTheMode) {
    // Without a window the limit falls back to kDefaultHeadlessFrames, a window run has none, and
    // an explicit --frames replaces the default, here with 5.
    EXPECT_EQ(AppOptions::Parse({}).FrameLimit(), std::nullopt);
    EXPECT_EQ(AppOptions::Parse({"--headless"}).FrameLimit(), AppOptions::kDefaultHeadlessFrames);
    EXPECT_EQ(AppOptions::Parse({"--headless", "--frames", "5"}).FrameLimit(), 5);
    EXPECT_EQ(AppOptions::Parse({}).boardSize, 10);
}

TEST(AppOptions, ScriptAndAutoplayEndTheRunThemselves) {
    const AppOptions script =
        AppOptions::Parse({"--headless", "--script", "steps.json", "--dump-state", "--seed=7"});
    EXPECT_EQ(script.script, std::filesystem::path("steps.json"));
    EXPECT_TRUE(script.dumpState);
    EXPECT_EQ(script.seed, 7u);
    // The headless default must not apply here, or a script longer than kDefaultHeadlessFrames
    // would be cut off before its last step.
    EXPECT_EQ(script.FrameLimit(), std::nullopt);

    // 4294967295 is 2^32 - 1, the largest seed accepted. The next number up is a row in
    // RejectsWhatItCannotRun, so the two tests hold the limit from both sides.
    const AppOptions autoplay = AppOptions::Parse({"--autoplay", "2000", "--seed", "4294967295"});
    EXPECT_EQ(autoplay.autoplay, 2000);
    EXPECT_FALSE(autoplay.gamepad);
    EXPECT_TRUE(AppOptions::Parse({"--autoplay", "5", "--gamepad"}).gamepad);
    EXPECT_EQ(autoplay.seed, 4294967295u);
    EXPECT_EQ(autoplay.FrameLimit(), std::nullopt);
    // Info lines are as useful to the store's commands as to a run.
    EXPECT_TRUE(AppOptions::Parse({"--verbose", "prefs", "list"}).verbose);
    EXPECT_FALSE(autoplay.verbose);
    // A window's screenshot is taken once the script or autoplay is done.
    EXPECT_TRUE(AppOptions::Parse({"--script", "s.json", "--screenshot", "a.png"}).screenshot);
}

TEST(AppOptions, TheRendererIsChosenForTheWindowOrLeftToTheAutomaticChoice) {
    EXPECT_EQ(AppOptions::Parse({}).renderer, "");
    // "auto" gives the same value as leaving the option out, so a reader of renderer has one
    // automatic case to handle, not two.
    EXPECT_EQ(AppOptions::Parse({"--renderer", "auto"}).renderer, "");
    EXPECT_EQ(AppOptions::Parse({"--renderer=software"}).renderer, "software");
    EXPECT_EQ(AppOptions::Parse({"--renderer", "opengl"}).renderer, "opengl");
}

TEST(AppOptions, PrefsTakesEveryWordAfterIt) {
    // Options before the command still set their own fields. After "prefs set", words that look
    // like options, such as --odd-key and -3, stay in command in the order given.
    const AppOptions o =
        AppOptions::Parse({"--board-size", "8", "prefs", "set", "--odd-key", "int", "-3"});
    EXPECT_EQ(o.command, (Words{"prefs", "set", "--odd-key", "int", "-3"}));
    EXPECT_EQ(o.boardSize, 8);
}

TEST(AppOptions, HelpAndVersionWinOverOtherChecks) {
    // A headless run with a screenshot is refused when help is not asked for, so --help has to be
    // honoured before the options are checked against each other, even as the last word.
    EXPECT_TRUE(AppOptions::Parse({"--headless", "--screenshot", "x.png", "--help"}).help);
    EXPECT_TRUE(AppOptions::Parse({"--version"}).version);
    // Each command has its own help, whatever follows it.
    struct Case {
        Words args;
        const char* usage;
    };
    // Help belongs to the innermost command named so far: "prefs --help" describes prefs, while
    // "prefs set -h K" describes set and does not complain that the type and value are absent.
    const Case cases[] = {
        {{"-h"}, "Usage: plinkora [OPTIONS] [COMMAND]\n"},
        {{"--board-size", "8", "prefs", "--help"}, "Usage: plinkora prefs COMMAND\n"},
        {{"prefs", "set", "-h", "K"}, "Usage: plinkora prefs set KEY int|float|string VALUE\n"},
        {{"records", "--json", "--help"},
         "Usage: plinkora records [--json] [--export-moves FILE]\n"},
        {{"notifications", "-h"}, "Usage: plinkora notifications\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const AppOptions o = AppOptions::Parse(c.args);
        EXPECT_TRUE(o.help);
        // Only the usage line is matched, so the rest of the help text can change freely. The
        // newline ending each expected string stops a longer usage line from passing for a shorter
        // one.
        EXPECT_NE(o.helpText.find(c.usage), std::string::npos) << o.helpText;
    }
}

// After the command's name its words are taken as they are, dashes and all, once any option
// of the command is read; a "--" before them ends the options.
TEST(AppOptions, WordsOfAPrefsCommandAreTakenAsTheyAre) {
    struct Case {
        Words args;
        Words command;
    };
    // The place of "--" decides its meaning. Straight after "get" it ends the options and is
    // dropped, leaving -K as the key; after "set K string" it is the value itself and is kept. A
    // key called records is likewise a plain word, not a second command.
    const Case cases[] = {
        {{"prefs", "get", "--", "-K"}, {"prefs", "get", "-K"}},
        {{"prefs", "get", "--", "--help"}, {"prefs", "get", "--help"}},
        {{"prefs", "set", "K", "string", "--help"}, {"prefs", "set", "K", "string", "--help"}},
        {{"prefs", "set", "K", "string", "--"}, {"prefs", "set", "K", "string", "--"}},
        {{"prefs", "set", "records", "int", "1"}, {"prefs", "set", "records", "int", "1"}},
        {{"--data-dir", "d", "--", "prefs", "list"}, {"prefs", "list"}},
        {{"--headless", "--"}, {}},
        {{"records", "--export-moves=m.json", "--"}, {"records"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(AppOptions::Parse(c.args).command, c.command);
    }
    const AppOptions records = AppOptions::Parse({"records", "--json", "--export-moves", "m.json"});
    // The options of records land in fields of their own, and command keeps just the name.
    EXPECT_TRUE(records.recordsJson);
    EXPECT_EQ(records.exportMoves, std::filesystem::path("m.json"));
}

TEST(AppOptions, RejectsWhatItCannotRun) {
    struct Case {
        Words args;
        const char* message;  // a part of the one line the user sees
    };
    // Rows sit at the edges of the rules. "010" is refused although it reads as 10, and
    // 99999999999, too big for 32 bits, must fail rather than wrap. --frames=3 followed by
    // --frames 4 counts as a repeat despite the two spellings. "--data-dir=" lacks a value,
    // whereas an empty word after --data-dir is a value that names no folder, so the messages
    // differ.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"play"}, "unknown command 'play'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames needs a whole number"},
        {{"--frames", "ten"}, "not 'ten'"},
        {{"--frames", "5x"}, "not '5x'"},
        {{"--frames", "99999999999"}, "--frames needs a whole number"},
        {{"--board-size", "9"}, "--board-size must be 8 or 10, not '9'"},
        {{"--board-size", "010"}, "--board-size must be 8 or 10"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--headless", "--headless"}, "--headless given twice"},
        {{"--frames=3", "--frames", "4"}, "--frames given twice"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--headless", "--frames", "3", "--screenshot", "a.png"}, "drop --headless"},
        {{"--screenshot", "a.png"}, "needs --frames N"},
        {{"--headless", "prefs", "list"}, "prefs works on the store alone"},
        {{"--autoplay", "5", "prefs", "list"}, "prefs works on the store alone"},
        {{"--script", ""}, "--script needs a file name"},
        {{"--autoplay", "0"}, "--autoplay needs a whole number from 1"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "not '4294967296'"},
        {{"--dump-state=1"}, "--dump-state takes no value"},
        {{"--verbose", "--headless", "--verbose"}, "--verbose given twice"},
        {{"--script", "s.json", "--autoplay", "3"}, "cannot run together"},
        {{"--headless", "--gamepad"}, "--gamepad goes with --autoplay"},
        {{"--autoplay", "3", "--gamepad", "--keyboard"}, "--keyboard and --gamepad cannot play"},
        {{"--headless", "--script", "s.json", "--frames", "3"}, "they end the run"},
        {{"--headless", "--autoplay", "3", "--frames", "3"}, "they end the run"},
        {{"--ads", "maybe"}, "--ads must be on or off"},
        {{"--remote-config", ""}, "--remote-config needs a URL"},
        {{"--ad-network", ""}, "--ad-network needs a file name"},
        {{"--ads", "on", "prefs", "list"}, "prefs works on the store alone"},
        {{"--headless", "notifications"}, "notifications works on the reminder list alone"},
        {{"notifications", "list"}, "usage: plinkora notifications"},
        {{"--window", "1100"}, "--window must be WIDTHxHEIGHT"},
        {{"--window", "100x520"}, "each 200 to 16384"},
        {{"--window", "1100x520x3"}, "each 200 to 16384"},
        {{"--window", "1100x"}, "--window must be WIDTHxHEIGHT"},
        {{"--headless", "--window", "1100x520"}, "--window needs the window"},
        {{"--renderer", "vulkan"}, "--renderer must be auto, software, opengl or opengles2"},
        {{"--headless", "--renderer", "software"}, "--renderer needs the window"},
        {{"--landscape=1"}, "--landscape takes no value"},
        {{"--data-dir="}, "--data-dir needs a value"},
        {{"--verbose", "-x"}, "unknown option '-x' (see --help)"},
        {{"prefs"}, "prefs: expected list, get, set or delete"},
        {{"prefs", "show"}, "prefs: expected list, get, set or delete, not 'show'"},
        {{"records", "--csv"},
         "unknown option '--csv'; usage: plinkora records [--json] [--export-moves FILE]"},
        {{"records", "--export-moves"}, "--export-moves needs a value"},
        {{"records", "--export-moves", ""}, "--export-moves needs a file name"},
        {{"records", "--json", "--json"}, "--json given twice"},
        {{"records", "--json=no"}, "--json takes no value"},
        {{"records", "prefs"}, "unexpected argument 'prefs'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        try {
            AppOptions::Parse(c.args);
            // Reached only if Parse did not throw. ADD_FAILURE records the row and lets the loop
            // go on; an exception of another type is not caught here and fails the whole test.
            ADD_FAILURE() << "accepted";
        } catch (const platform::UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Adverts are on in a window and off headless unless asked for.
TEST(AppOptions, AdsDefaultByRunKind) {
    struct Case {
        std::vector<std::string> args;
        bool on;
    };
    // The order of precedence is --ads, then --ad-network, then the kind of run. Headless with a
    // network file turns adverts on, and adding "--ads off" turns them off again.
    const Case cases[] = {
        {{}, true},
        {{"--ads", "off"}, false},
        {{"--headless"}, false},
        {{"--headless", "--ads", "on"}, true},
        {{"--headless", "--ad-network", "ads.json"}, true},
        {{"--headless", "--ad-network", "ads.json", "--ads", "off"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(AppOptions::Parse(c.args).AdsOn(), c.on);
    }
    // --data-dir may go with a command because it says where the data lies, unlike --headless,
    // which is refused before notifications.
    const AppOptions o = AppOptions::Parse({"--data-dir", "d", "notifications"});
    EXPECT_EQ(o.command, (std::vector<std::string>{"notifications"}));
    EXPECT_EQ(AppOptions::Parse({"--remote-config", "file:///x.json"}).remoteConfig,
              "file:///x.json");
}

}  // namespace
