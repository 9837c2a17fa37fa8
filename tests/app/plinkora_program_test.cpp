/*
 * Starts the built executable as a child process and judges it from outside, by exit status,
 * standard output and error, and the files it leaves behind. Most runs go through the fixture,
 * which points them at one data folder under a temporary directory, so the runs inside a test
 * share a store while separate tests do not. A typical test changes a setting or plays headless,
 * then reads the result back with another run of prefs, notifications or records. The record tests
 * also open the store file directly and replay its drops on an engine board. Steps inside a test
 * depend on their order, since a run starts from what the one before it left.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/GameBoard.h"
#include "platform/sqlite/SqlitePrefsStore.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

// Runs the built program as a player or a script would, in a fresh data folder each time.
namespace {

namespace fs = std::filesystem;
using plinkora_test::FinishProcess;
using plinkora_test::Lines;
using plinkora_test::Outcome;
using plinkora_test::ReadFile;
using plinkora_test::RunProcess;
using plinkora_test::StartProcess;
using plinkora_test::TempDir;
using plinkora_test::Words;

// googletest builds a new fixture object for each TEST_F, so the temporary folder and everything
// below it belong to a single test.
class Program : public ::testing::Test {
protected:
    // Every run gets the data folder, a home of its own and no display.
    Outcome Plinkora(Words args, std::map<std::string, std::string> env = {}) {
        // The option goes in front of the test's own words, because those may hold a command such
        // as prefs, followed by that command's arguments.
        args.insert(args.begin(), {"--data-dir", (dir_ / "run").string()});
        return PlinkoraBare(std::move(args), std::move(env));
    }
    // Adds no --data-dir, for tests that ask only for help, pick their own data folder or let the
    // environment choose it.
    Outcome PlinkoraBare(const Words& args, std::map<std::string, std::string> env = {}) {
        return RunProcess(PLINKORA_PROGRAM, args, Env(std::move(env)), dir_.path());
    }
    // emplace keeps an entry that is already there, so a test that passes its own HOME or PATH
    // wins over these defaults.
    std::map<std::string, std::string> Env(std::map<std::string, std::string> env) {
        env.emplace("HOME", (dir_ / "home").string());
        env.emplace("PATH", "/usr/bin:/bin");
        return plinkora_test::WithSanitizerOptions(std::move(env));
    }
    // Where a run started through Plinkora keeps its stores; the log lies next to it in run/state.
    // This only builds the path, so the folder exists only once a run or a test has made it.
    fs::path Data() const { return dir_ / "run" / "data"; }

    // Runs, scripts and service files all live below this folder, so it has to last as long as the
    // test.
    TempDir dir_;
};

TEST_F(Program, HelpAndVersionExitZero) {
    const Outcome help = PlinkoraBare({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: plinkora"), std::string::npos);
    EXPECT_NE(help.out.find("prefs set KEY int|float|string VALUE"), std::string::npos);
    const Outcome version = PlinkoraBare({"--version"});
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The version number after the space is left open.
    EXPECT_EQ(version.out.rfind("plinkora ", 0), 0u) << version.out;
}

// Every help text of the program, each command's own, fits 80 columns and opens with its usage.
TEST_F(Program, EveryCommandHasItsOwnHelpWithinEightyColumns) {
    struct Case {
        Words args;
        const char* usage;
    };
    const Case cases[] = {
        {{"--help"}, "Usage: plinkora [OPTIONS] [COMMAND]\n"},
        {{"-h"}, "Usage: plinkora [OPTIONS] [COMMAND]\n"},
        {{"prefs", "--help"}, "Usage: plinkora prefs COMMAND\n"},
        {{"prefs", "list", "--help"}, "Usage: plinkora prefs list\n"},
        {{"prefs", "get", "-h"}, "Usage: plinkora prefs get KEY\n"},
        {{"prefs", "set", "--help"}, "Usage: plinkora prefs set KEY int|float|string VALUE\n"},
        {{"prefs", "delete", "--help"}, "Usage: plinkora prefs delete KEY\n"},
        {{"records", "--help"}, "Usage: plinkora records [--json] [--export-moves FILE]\n"},
        {{"notifications", "--help"}, "Usage: plinkora notifications\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Outcome o = PlinkoraBare(c.args);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.err, "");
        EXPECT_NE(o.out.find(c.usage), std::string::npos) << o.out;
        std::size_t start = 0;
        // end is the newline itself, so a line is measured without it: exactly 80 bytes pass and
        // 81 fail. The search then resumes just past the newline until none is left.
        for (std::size_t end; (end = o.out.find('\n', start)) != std::string::npos;
             start = end + 1) {
            EXPECT_LE(end - start, 80u) << o.out.substr(start, end - start);
        }
    }
}

// The same options in either spelling, "--" ending them, and every error one line that starts
// with the program's name, one found at run time too, whatever path started the program.
TEST_F(Program, OptionsInEitherSpellingAndErrorsThatNameTheProgram) {
    // A link with another name starts the same binary. An error prefix taken from the starting
    // path would then read differently from the fixed "plinkora: " expected below.
    const fs::path renamed = dir_ / "bin" / "renamed";
    fs::create_directories(renamed.parent_path());
    fs::create_symlink(PLINKORA_PROGRAM, renamed);
    const Words data = {"--data-dir", (dir_ / "run").string()};
    // Does what Plinkora does, but with the program's path as a parameter, since the fixture's
    // method can start only PLINKORA_PROGRAM.
    auto run = [&](const std::string& program, Words args) {
        args.insert(args.begin(), data.begin(), data.end());
        return RunProcess(program, args, Env({}), dir_.path());
    };
    struct Step {
        Words args;
        int status;
        const char* out;
        const char* err;
    };
    // The steps build on each other. The key is set in the size 8 store, read back there with and
    // without "--", found missing in the size 10 store, deleted, and then missing from size 8 too.
    // A null out means the output is not compared, as for the help text.
    const Step steps[] = {
        {{"--board-size=8", "prefs", "set", "--", "--odd", "int", "-3"}, 0, "", ""},
        {{"--board-size", "8", "prefs", "get", "--", "--odd"}, 0, "-3\n", ""},
        {{"--board-size", "8", "prefs", "get", "--odd"}, 0, "-3\n", ""},
        {{"--board-size=10", "prefs", "get", "--", "--odd"},
         1,
         "",
         "plinkora: prefs get: no key '--odd'\n"},
        {{"--board-size=8", "prefs", "delete", "--odd"}, 0, "", ""},
        {{"--board-size=8", "prefs", "delete", "--odd"},
         1,
         "",
         "plinkora: prefs delete: no key '--odd'\n"},
        {{"--board-size", "9"}, 2, "", "plinkora: --board-size must be 8 or 10, not '9'\n"},
        {{"prefs", "--help", "x"}, 0, nullptr, ""},
        {{"records", "--csv"},
         2,
         "",
         "plinkora: unknown option '--csv'; usage: plinkora records [--json] [--export-moves "
         "FILE]\n"},
        {{"-x"}, 2, "", "plinkora: unknown option '-x' (see --help)\n"},
    };
    // Both passes use the same data folder. That works because the steps delete the key they set,
    // so the second pass starts without it, as the first did.
    for (const std::string& program : {std::string(PLINKORA_PROGRAM), renamed.string()}) {
        for (const Step& s : steps) {
            SCOPED_TRACE(program + " " + testing::PrintToString(s.args));
            const Outcome o = run(program, s.args);
            EXPECT_EQ(o.status, s.status) << o.err;
            if (s.out != nullptr) {
                EXPECT_EQ(o.out, s.out);
            }
            EXPECT_EQ(o.err, s.err);
        }
        EXPECT_NE(run(program, {"--help"}).out.find("Usage: plinkora [OPTIONS]"),
                  std::string::npos);
    }
}

TEST_F(Program, PrefsRoundTripThroughTheStoreFile) {
    struct Step {
        Words args;
        int status;
        const char* out;
    };
    // Each step sees the store the earlier ones left. get prints a string's tab raw, while list
    // writes it as a backslash and a t, so that real tabs only separate key, type and value. list
    // also sorts by key: DELAY_AD is set last and printed first.
    const Step steps[] = {
        {{"prefs", "list"}, 0, ""},
        {{"prefs", "set", "USER_NAME", "string", "Ada\tL."}, 0, ""},
        {{"prefs", "set", "SCORE", "int", "-42"}, 0, ""},
        {{"prefs", "set", "DELAY_AD", "float", "0.25"}, 0, ""},
        {{"prefs", "get", "SCORE"}, 0, "-42\n"},
        {{"prefs", "get", "USER_NAME"}, 0, "Ada\tL.\n"},
        {{"prefs", "list"},
         0,
         "DELAY_AD\tfloat\t0.25\nSCORE\tint\t-42\nUSER_NAME\tstring\tAda\\tL.\n"},
        {{"prefs", "delete", "SCORE"}, 0, ""},
        {{"prefs", "get", "SCORE"}, 1, ""},
        {{"prefs", "delete", "SCORE"}, 1, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::PrintToString(s.args));
        const Outcome o = Plinkora(s.args);
        EXPECT_EQ(o.status, s.status) << o.err;
        EXPECT_EQ(o.out, s.out);
        // Both failing steps ask for SCORE after its deletion, so one fixed message fits them.
        if (s.status == 1) {
            EXPECT_NE(o.err.find("no key 'SCORE'"), std::string::npos) << o.err;
            EXPECT_EQ(o.err.rfind("plinkora: ", 0), 0u) << o.err;
        }
    }
    // No step named a board size, so this also shows that 10 is the default.
    EXPECT_TRUE(fs::exists(Data() / "prefs-10.sqlite"));
}

// An absent store reads as an empty one: list succeeds with nothing to show, and get fails with 1
// as it does for an unknown key. Neither may leave a file behind.
TEST_F(Program, ReadingAStoreThatDoesNotExistCreatesNothing) {
    EXPECT_EQ(Plinkora({"prefs", "list"}).status, 0);
    EXPECT_EQ(Plinkora({"prefs", "get", "SCORE"}).status, 1);
    EXPECT_FALSE(fs::exists(Data() / "prefs-10.sqlite"));
}

TEST_F(Program, BadOptionsAndArgumentsExitTwoWithOneLine) {
    // Status 2 is for a command line that cannot be accepted, unlike 1 for a missing key. The
    // number cases sit outside their type: 2147483648 is one more than the largest 32-bit int, and
    // 1e99 is far above the largest float, about 3.4e38. Several cases are valid words with
    // something missing, such as --frames without its count.
    const Words cases[] = {
        {"--nope"},
        {"--board-size", "9"},
        {"--frames", "x"},
        {"--frames"},
        {"--headless", "--screenshot", "a.png", "--frames", "2"},
        {"frobnicate"},
        {"prefs"},
        {"prefs", "get"},
        {"prefs", "set", "SCORE", "int", "abc"},
        {"prefs", "set", "SCORE", "int", "2147483648"},
        {"prefs", "set", "DELAY_AD", "float", "1e99"},
        {"prefs", "set", "SCORE", "long", "1"},
    };
    for (const Words& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const Outcome o = Plinkora(args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(Lines(o.err), 1) << o.err;
        EXPECT_EQ(o.err.rfind("plinkora: ", 0), 0u) << o.err;
        EXPECT_TRUE(o.out.empty());
    }
    // Some of the refused commands were prefs set, which would create the store if accepted. They
    // have to fail before that, so no file exists after the whole list.
    EXPECT_FALSE(fs::exists(Data() / "prefs-10.sqlite"));
}

TEST_F(Program, ControlCharactersInArgumentsStayOnTheErrorLine) {
    // Each case puts the characters in a different place that an error may quote: an option's
    // value, an option's name, the command, a script path, a preference's value and its type.
    const Words cases[] = {
        {"--board-size", "9\n[error] forged"},
        {"--frames", "\r\x1b[2J"},
        {"--nope\nmore"},
        {"fro\tb\vnicate"},
        {"--seed=1\x7f\n"},
        {"--headless", "--script", "missing\n.json"},
        {"prefs", "set", "SCORE", "int", "1\n2"},
        {"prefs", "set", "K", "lo\nng", "1"},
    };
    for (const Words& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const Outcome o = Plinkora(args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(Lines(o.err), 1) << o.err;
        // The line count above catches a raw newline. These three are counted separately because a
        // carriage return, escape or delete character can change what a terminal shows without
        // adding a line.
        EXPECT_EQ(std::count_if(o.err.begin(), o.err.end(),
                                [](char ch) { return ch == '\r' || ch == '\x1b' || ch == '\x7f'; }),
                  0)
            << o.err;
    }
}

TEST_F(Program, EachBoardSizeKeepsItsOwnStore) {
    // The second set names no size and is read back below with an explicit 10, so the test also
    // covers the default. Different values under the same key show that neither store overwrote
    // the other.
    ASSERT_EQ(Plinkora({"--board-size", "8", "prefs", "set", "BestScore", "int", "80"}).status, 0);
    ASSERT_EQ(Plinkora({"prefs", "set", "BestScore", "int", "100"}).status, 0);
    EXPECT_EQ(Plinkora({"--board-size", "8", "prefs", "get", "BestScore"}).out, "80\n");
    EXPECT_EQ(Plinkora({"--board-size", "10", "prefs", "get", "BestScore"}).out, "100\n");
    EXPECT_TRUE(fs::exists(Data() / "prefs-8.sqlite"));
    EXPECT_TRUE(fs::exists(Data() / "prefs-10.sqlite"));
}

TEST_F(Program, HeadlessRunCreatesTheStoreOfItsSizeAndALog) {
    struct Case {
        Words args;
        const char* file;
        const char* other;
    };
    const Case cases[] = {
        {{"--headless", "--frames", "5"}, "prefs-10.sqlite", "prefs-8.sqlite"},
        {{"--headless", "--frames", "5", "--board-size", "8"}, "prefs-8.sqlite", "prefs-10.sqlite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Without this the first case's prefs-10.sqlite would still be there and fail the second
        // case's check that the other size has no store.
        fs::remove_all(dir_ / "run");
        const Outcome o = Plinkora(c.args);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_TRUE(fs::exists(Data() / c.file));
        EXPECT_FALSE(fs::exists(Data() / c.other));
        EXPECT_FALSE(ReadFile(dir_ / "run" / "state" / "plinkora.log").empty());
    }
}

TEST_F(Program, HeadlessRunLeavesTheFirstGameInTheStore) {
    // The main scene, which writes the first game, starts once the loading scene hands over.
    ASSERT_EQ(Plinkora({"--headless", "--frames", "120"}).status, 0);
    // Each read is a run of its own, so the values must have reached the file and not just the
    // memory of the game that wrote them.
    EXPECT_EQ(Plinkora({"prefs", "get", "TheFirstTimeScore"}).out, "1\n");
    EXPECT_EQ(Plinkora({"prefs", "get", "firstTimePlay"}).out, "1\n");
    // The last square of a 10 by 10 board, counted from 0. ReadRecords below takes -1 in these
    // keys as an empty square too.
    EXPECT_EQ(Plinkora({"prefs", "get", "NumberImageSquare_9_9"}).out, "-1\n");
    // The first deal is stored with the tray.
    EXPECT_EQ(Plinkora({"prefs", "get", "PieceActive_2"}).out, "1\n");
    // No seed was given, so the piece itself is not fixed. Two characters mean one digit and the
    // newline that get prints.
    EXPECT_EQ(Plinkora({"prefs", "get", "numberPiece0"}).out.size(), 2u);
}

TEST_F(Program, TheLogHoldsWarningsAndTheStartAndInfoLinesOnlyWhenVerbose) {
    // Under the home folder, so the log shows the store's path without the user's name.
    const fs::path root = dir_ / "home" / "run";
    const fs::path log = root / "state" / "plinkora.log";
    // This folder differs from the fixture's run folder, so the test passes --data-dir itself and
    // uses PlinkoraBare.
    const Words play = {"--data-dir", root.string(), "--headless", "--autoplay",
                        "3",          "--seed",      "1"};
    ASSERT_EQ(PlinkoraBare(play).status, 0);
    const std::string quiet = ReadFile(log);
    EXPECT_EQ(quiet.rfind("[info] plinkora ", 0), 0u) << quiet;
    EXPECT_NE(quiet.find("starts headless, board 10, store ~/run/data/prefs-10.sqlite"),
              std::string::npos)
        << quiet;
    // The run made three drops, so these lines are missing because they were held back, not
    // because nothing happened.
    EXPECT_EQ(quiet.find("Drop"), std::string::npos) << quiet;
    EXPECT_EQ(quiet.find("Engine board"), std::string::npos) << quiet;
    EXPECT_EQ(quiet.find((dir_ / "home").string()), std::string::npos) << quiet;

    Words verbose = play;
    verbose.push_back("--verbose");
    const Outcome loud = PlinkoraBare(verbose);
    ASSERT_EQ(loud.status, 0) << loud.err;
    const std::string both = ReadFile(log);
    // The second run appends: the log still begins with everything the first one wrote. The search
    // for the new line therefore starts at quiet.size(), past the old text.
    EXPECT_EQ(both.rfind(quiet, 0), 0u);
    EXPECT_NE(both.find("[info] Drop\n", quiet.size()), std::string::npos);
    EXPECT_NE(loud.err.find("[info] Drop\n"), std::string::npos);
}

TEST_F(Program, GarbageStoreIsMovedAsideAndTheGameStarts) {
    fs::create_directories(Data());
    // Filler with no SQLite header, so it cannot be opened as a database. The same bytes are
    // compared with the moved file further down.
    const std::string garbage(5000, '\x5a');
    plinkora_test::WriteFile(Data() / "prefs-10.sqlite", garbage);

    // Long enough for the loading scene to hand over to the game, which writes the store.
    const Outcome o = Plinkora({"--headless", "--frames", "120"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("moved aside"), std::string::npos) << o.err;
    // Exactly one file may be moved, with its content untouched. Comparing inside EXPECT_TRUE
    // keeps 5000 bytes of filler out of a failure message.
    int moved = 0;
    for (const auto& entry : fs::directory_iterator(Data())) {
        if (entry.path().filename().string().rfind("prefs-10.sqlite.corrupt-", 0) == 0) {
            ++moved;
            EXPECT_TRUE(ReadFile(entry.path()) == garbage);
        }
    }
    EXPECT_EQ(moved, 1);
    // A new store now stands under the original name and holds the first game.
    EXPECT_EQ(Plinkora({"prefs", "get", "TheFirstTimeScore"}).out, "1\n");
}

TEST_F(Program, WithoutDataDirTheXdgFoldersAreUsed) {
    const fs::path xdg = dir_ / "xdg-data";
    // With XDG_DATA_HOME set, the store lies directly in its plinkora folder, without the data
    // level that --data-dir adds. The usual fallback, .local/share in the home folder, must stay
    // unused.
    const Outcome o = PlinkoraBare(
        {"prefs", "set", "Sound", "int", "1"},
        {{"XDG_DATA_HOME", xdg.string()}, {"XDG_STATE_HOME", (dir_ / "xdg-state").string()}});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::exists(xdg / "plinkora" / "prefs-10.sqlite"));
    EXPECT_FALSE(fs::exists(dir_ / "home" / ".local" / "share"));
}

// A window run nobody could see ends at once with one line, before it writes a log, takes
// the store or starts SDL; headless runs are unaffected.
TEST_F(Program, AWindowRunWithNothingToShowItOnEndsWithOneLine) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        const char* says;
    };
    // An empty environment still gets HOME and PATH from Env, but neither display variable. The
    // last case sets DISPLAY as well, to show that a driver that draws nothing is refused even
    // when a display is named.
    const Case cases[] = {
        {"no display server", {}, "neither DISPLAY nor WAYLAND_DISPLAY"},
        {"the offscreen driver", {{"SDL_VIDEODRIVER", "offscreen"}}, "SDL_VIDEODRIVER=offscreen"},
        {"the dummy driver on a display",
         {{"SDL_VIDEODRIVER", "dummy"}, {"DISPLAY", ":12999"}},
         "SDL_VIDEODRIVER=dummy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A run that drives itself may name an invisible driver on purpose; without a display
        // it is refused too.
        const bool named = c.env.contains("SDL_VIDEODRIVER");
        // Without a named driver both a plain run and an autoplay run must be refused. With one,
        // only the plain run is tried, because autoplay would be allowed to go on.
        for (const Words& args : named ? std::vector<Words>{Words{}}
                                       : std::vector<Words>{Words{}, Words{"--autoplay", "3"}}) {
            const Outcome o = Plinkora(args, c.env);
            EXPECT_EQ(o.status, 1);
            EXPECT_EQ(Lines(o.err), 1) << o.err;
            EXPECT_EQ(o.err.rfind("plinkora: ", 0), 0u) << o.err;
            EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
            EXPECT_TRUE(o.out.empty());
            // Looks for the whole run folder, so any file made before the refusal would show.
            EXPECT_FALSE(fs::exists(dir_ / "run")) << "no store, lock or log was made";
        }
        const Outcome headless = Plinkora({"--headless", "--frames", "2"}, c.env);
        EXPECT_EQ(headless.status, 0) << headless.err;
        // The headless run has just made this folder, and the next case's check that nothing was
        // made needs it gone.
        fs::remove_all(dir_ / "run");
    }
}

// A display named but not there: SDL may not fall back to a driver that shows nothing.
TEST_F(Program, AWindowRunOnADisplayThatIsNotThereEndsInsteadOfRunningUnseen) {
    const fs::path scratch = dir_ / "dead";
    fs::create_directories(scratch);
    // Started and finished in two calls so that a time limit can be given. The frame limit matters
    // as well: a run that went on unseen would end by itself after 30 frames, and only its status
    // and message would tell it from a refused one.
    const pid_t child =
        StartProcess(PLINKORA_PROGRAM, {"--data-dir", (dir_ / "run").string(), "--frames", "30"},
                     Env({{"DISPLAY", ":12999"}}), scratch);
    // Takes the same folder as StartProcess. If the program hung on the display, the 60 second
    // limit would show up as timedOut.
    const Outcome o = plinkora_test::FinishProcess(child, scratch, 60.0);
    EXPECT_FALSE(o.timedOut);
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find("no window could be opened"), std::string::npos) << o.err;
}

// The window renderer needs a display: a virtual one when xvfb-run is installed.
TEST_F(Program, ScreenshotOfTheWindowIsAPng) {
    if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path shot = dir_ / "shot.png";
    // The words up to the program's path are for xvfb-run: -a picks a free display number and -s
    // hands the screen size to the X server. Everything after the path belongs to the program, so
    // the order must stay.
    Words args = {"-a",
                  "-s",
                  "-screen 0 720x1280x24",
                  PLINKORA_PROGRAM,
                  "--data-dir",
                  (dir_ / "run").string(),
                  "--frames",
                  "3",
                  "--screenshot",
                  shot.string()};
    // Filled by hand and not through Env, because emplace never replaces an entry: if ASAN_OPTIONS
    // were already in the map, the addition below would be dropped.
    std::map<std::string, std::string> env = {{"HOME", (dir_ / "home").string()},
                                              {"PATH", "/usr/bin:/bin"}};
    if (const char* v = std::getenv("UBSAN_OPTIONS")) env.emplace("UBSAN_OPTIONS", v);
    // The system's GL driver and D-Bus keep a few allocations to the end of the process;
    // the headless runs above check the program's own memory.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Sanitizer options are separated by colons and a later one wins, so this overrides a leak
    // setting the caller made while keeping the caller's other options.
    env.emplace("ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0");
    const Outcome o = RunProcess("/usr/bin/xvfb-run", args, env, dir_.path());
    ASSERT_EQ(o.status, 0) << o.err;
    // The eight bytes every PNG file starts with. A shorter file gives a shorter string here and
    // fails the comparison without throwing.
    EXPECT_EQ(ReadFile(shot).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

}  // namespace

namespace {

// Only text closed by a newline becomes a line: "a\nb\n" gives two, "a\nb" gives one and an empty
// text gives none. Tests rely on the last to count zero reminders.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

// Creates missing folders and replaces an existing file. The stream is a temporary that closes at
// the end of the statement, so the text is on disk before the next run reads it.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Reminders wait for the player: a fresh install's starts schedule none and write no
// setting. Once on, every start replaces the pending ones, so two leave exactly three.
TEST_F(Program, RemindersAreOffUntilSwitchedOnThenTwoStartsLeaveExactlyThree) {
    EXPECT_EQ(Plinkora({"notifications"}).out, "");
    ASSERT_EQ(Plinkora({"--headless", "--frames", "2"}).status, 0);
    ASSERT_EQ(Plinkora({"--headless", "--frames", "2", "--board-size", "8"}).status, 0);
    EXPECT_EQ(Plinkora({"notifications"}).out, "");
    // Status 1 means the key is absent, so the starts above did not write a default for it.
    EXPECT_EQ(Plinkora({"prefs", "get", "Reminders"}).status, 1);

    // 0 is the value that switches reminders on, here in the store of the default size 10.
    ASSERT_EQ(Plinkora({"prefs", "set", "Reminders", "int", "0"}).status, 0);
    // Verbose, so the scheduler's note on its reach goes to the log file.
    ASSERT_EQ(Plinkora({"--headless", "--frames", "2", "--verbose"}).status, 0);
    ASSERT_EQ(Plinkora({"--headless", "--frames", "2"}).status, 0);
    const Outcome listed = Plinkora({"notifications"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    const auto lines = SplitLines(listed.out);
    ASSERT_EQ(lines.size(), 3u) << listed.out;
    std::string previous;
    for (const std::string& line : lines) {
        // 2026-12-25T02:25:12Z <tab> Plinkora <tab> message without raw tabs or line breaks
        ASSERT_GE(line.size(), 32u);
        // Positions in a line: the time takes 0 to 19 with its Z last, a tab is at 20, the name
        // takes 21 to 28 with its tab at 29, and the message starts at 30. The length check above
        // keeps these reads in range.
        EXPECT_EQ(line[10], 'T');
        EXPECT_EQ(line.substr(19, 2), "Z\t");
        EXPECT_EQ(line.substr(21, 9), "Plinkora\t");
        EXPECT_EQ(line.find('\t', 30), std::string::npos) << line;
        // Times of fixed width in UTC sort as text in the order of time, so each reminder must be
        // strictly later than the one before. previous starts empty, which sorts below the first.
        EXPECT_LT(previous, line.substr(0, 20));
        previous = line.substr(0, 20);
    }
    EXPECT_NE(ReadFile(dir_ / "run" / "state" / "plinkora.log")
                  .find("nothing shows them to a player who does not start the game"),
              std::string::npos);
}

// Only 0 is on: 1 and any other value keep them off, and the next start cancels those
// pending.
TEST_F(Program, TheReminderSettingTurnsThemOff) {
    // Every round switches reminders on first and checks for three pending, so that the off value
    // has something to cancel. Otherwise the later rounds would pass without testing anything.
    for (const char* value : {"1", "7", "-1"}) {
        SCOPED_TRACE(value);
        ASSERT_EQ(Plinkora({"prefs", "set", "Reminders", "int", "0"}).status, 0);
        ASSERT_EQ(Plinkora({"--headless", "--frames", "2"}).status, 0);
        ASSERT_EQ(SplitLines(Plinkora({"notifications"}).out).size(), 3u);
        ASSERT_EQ(Plinkora({"prefs", "set", "Reminders", "int", value}).status, 0);
        ASSERT_EQ(Plinkora({"--headless", "--frames", "2"}).status, 0);
        EXPECT_EQ(Plinkora({"notifications"}).out, "");
    }
}

// The settings panel's switch, pressed as a player does: from a fresh install it turns
// reminders on and schedules three at once, as every start after it does; off cancels them
// at once and the next start schedules none. It keeps the one setting prefs documents, and
// its icon shows the state.
TEST_F(Program, TheSettingsPanelsReminderSwitchTurnsThemOnAndOff) {
    // The script opens the settings panel, dumps the state, presses the switch, lets two frames
    // pass and dumps again. Its output is therefore two lines, the state before the press and the
    // state after it.
    Write(dir_ / "switch.json", R"([{"until": "btSetting"}, {"click": "btSetting"},
        {"until": "OnButtonReminders"}, {"wait": 0.5}, {"dump": "state"},
        {"click": "OnButtonReminders"}, {"frames": 2}, {"dump": "state"}])");
    const Words press{"--headless", "--script", (dir_ / "switch.json").string()};
    const Words start{"--headless", "--frames", "2"};
    // Counts through a separate run, so it sees what was stored and not what the pressing run held
    // in memory.
    auto pending = [this] { return SplitLines(Plinkora({"notifications"}).out).size(); };
    ASSERT_EQ(Plinkora(start).status, 0);
    ASSERT_EQ(pending(), 0u);

    const Outcome on = Plinkora(press);
    ASSERT_EQ(on.status, 0) << on.err;
    const auto shown = SplitLines(on.out);
    ASSERT_EQ(shown.size(), 2u) << on.out;
    EXPECT_NE(shown[0].find(R"("reminders":{"icon":"icon_bell_off"})"), std::string::npos);
    EXPECT_NE(shown[1].find(R"("reminders":{"icon":"icon_bell_on"})"), std::string::npos);
    EXPECT_EQ(Plinkora({"prefs", "get", "Reminders"}).out, "0\n");
    EXPECT_EQ(pending(), 3u);
    // A start with reminders on replaces the pending ones, so the count stays at three and does
    // not grow to six.
    ASSERT_EQ(Plinkora(start).status, 0);
    EXPECT_EQ(pending(), 3u);

    // The same script run again presses the same switch, which now starts from on, so this press
    // turns it off.
    ASSERT_EQ(Plinkora(press).status, 0);
    EXPECT_EQ(Plinkora({"prefs", "get", "Reminders"}).out, "1\n");
    EXPECT_EQ(pending(), 0u);
    ASSERT_EQ(Plinkora(start).status, 0);
    EXPECT_EQ(pending(), 0u);
    EXPECT_EQ(Plinkora({"prefs", "get", "NOTIFICATIONS_OFF"}).status, 1);
}

// A store the switch wrote under its old key (1 off, 0 on, each only by a press): that
// choice is taken over at the next start unless the setting was written since; a value
// the switch never wrote chooses nothing, and reminders stay off.
TEST_F(Program, TheOldSwitchKeysChoiceIsTakenOver) {
    struct Case {
        const char* old;
        const char* setting;  // "" = absent
        const char* after;    // "" = still absent
        std::size_t pending;
    };
    // In the first three rows no newer setting exists: 1 and 0 are copied over and 7 leaves the
    // setting absent. In the last two both keys exist and disagree, and the newer one wins: old 0
    // with setting 1 ends as 1 with nothing pending.
    const Case cases[] = {
        {"1", "", "1\n", 0},  {"0", "", "0\n", 3},  {"7", "", "", 0},
        {"0", "1", "1\n", 0}, {"1", "0", "0\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.old) + " over '" + c.setting + "'");
        // The rounds share one store, so the previous round's setting has to go. The result is not
        // checked, because in the first round there is no such key and the command fails.
        Plinkora({"prefs", "delete", "Reminders"});
        if (*c.setting)
            ASSERT_EQ(Plinkora({"prefs", "set", "Reminders", "int", c.setting}).status, 0);
        ASSERT_EQ(Plinkora({"prefs", "set", "NOTIFICATIONS_OFF", "int", c.old}).status, 0);
        ASSERT_EQ(Plinkora({"--headless", "--frames", "2"}).status, 0);
        // Reminders left by an earlier round count too: the row with 7 follows one that left
        // three, so its start has to cancel them to reach zero.
        EXPECT_EQ(SplitLines(Plinkora({"notifications"}).out).size(), c.pending);
        const Outcome setting = Plinkora({"prefs", "get", "Reminders"});
        EXPECT_EQ(setting.status, *c.after ? 0 : 1);
        EXPECT_EQ(setting.out, c.after);
        // The old key is gone after the start in every row, even when its value was ignored, so it
        // can be taken over only once.
        EXPECT_EQ(Plinkora({"prefs", "get", "NOTIFICATIONS_OFF"}).status, 1);
    }
}

// The remote value lands in the store; a failed fetch keeps what the last activation said.
TEST_F(Program, RemoteConfigurationSetsShowOpenAds) {
    const fs::path remote = dir_ / "remote.json";
    struct Step {
        std::string document;  // "" = the file is gone: the fetch fails
        const char* stored;
    };
    // The steps share one store, and the order gives them their meaning. A failed fetch proves
    // something only against the value before it: the missing file must leave 0 and the broken
    // document must leave 1. The zeros in between reset the value, so that a following 1 is seen
    // to be written anew.
    const Step steps[] = {
        {R"({"ShowOpenAds": 0})", "0\n"},
        {"", "0\n"},
        {R"({"ShowOpenAds": 3})", "1\n"},
        {"{broken", "1\n"},
        {R"({"Other": 1})", "1\n"},
        // Only the whole number 0 turns the app-open advert on; a value that is not a whole
        // number reads as absent, so it stays off.
        {R"({"ShowOpenAds": "0"})", "0\n"},
        {R"({"ShowOpenAds": "no"})", "1\n"},
        {R"({"ShowOpenAds": 0})", "0\n"},
        {R"({"ShowOpenAds": 1.5})", "1\n"},
        {R"({"ShowOpenAds": 0.0})", "0\n"},
        {R"({"ShowOpenAds": null})", "1\n"},
        {R"({"ShowOpenAds": 0})", "0\n"},
        {R"({"ShowOpenAds": [0]})", "1\n"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.document);
        // Removing a file that is not there is no error, so this also works in the first round. An
        // empty document then simply leaves no file to fetch.
        fs::remove(remote);
        if (!s.document.empty()) Write(remote, s.document);
        const Outcome run = Plinkora(
            {"--headless", "--frames", "3", "--remote-config", "file://" + remote.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Plinkora({"prefs", "get", "SHOW_OPEN_AD"}).out, s.stored);
    }
    // Nothing listens on port 1 of the loopback: unreachable is a failed fetch too.
    const Outcome unreachable =
        Plinkora({"--headless", "--frames", "3", "--remote-config", "http://127.0.0.1:1/x"});
    EXPECT_EQ(unreachable.status, 0);
    EXPECT_NE(unreachable.err.find("remote configuration fetch failed"), std::string::npos);
}

TEST_F(Program, BadServiceFilesAreLoggedAndTheRunGoesOn) {
    Write(dir_ / "ads.json", R"({"fill": "sometimes"})");
    // One usable entry next to one of the wrong kind. The good one must be stored although the
    // other is reported, so a bad entry does not discard the whole document.
    Write(dir_ / "settings.json", R"({"ShowCross": 1, "DelayAd": "soon", "AppPromotion": []})");
    const Outcome run =
        Plinkora({"--headless", "--frames", "3", "--ad-network", (dir_ / "ads.json").string(),
                  "--settings-document", (dir_ / "settings.json").string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("the ad network file is not used"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"DelayAd\" is not a number"), std::string::npos) << run.err;
    EXPECT_EQ(Plinkora({"prefs", "get", "SHOW_CROSS"}).out, "1\n");
    EXPECT_EQ(Plinkora({"prefs", "get", "DELAY_AD"}).status, 1);

    // Here DelayAd is a number written as a string, which is accepted, and the promotion list is
    // stored as its JSON text.
    Write(dir_ / "settings.json", R"({"DelayAd": "1.5", "AppPromotion": [], "ShowAd": 1})");
    EXPECT_EQ(Plinkora({"--headless", "--frames", "2", "--settings-document",
                        (dir_ / "settings.json").string()})
                  .status,
              0);
    EXPECT_EQ(Plinkora({"prefs", "get", "DELAY_AD"}).out, "1.5\n");
    EXPECT_EQ(Plinkora({"prefs", "get", "APP_PROMOTION_DATA"}).out, "[]\n");
    const Outcome missing = Plinkora(
        {"--headless", "--frames", "2", "--settings-document", (dir_ / "absent.json").string()});
    EXPECT_EQ(missing.status, 0);
    EXPECT_NE(missing.err.find("cannot read the settings document"), std::string::npos);
}

// Adverts on in a headless run: the ad network's loads run on the simulated clock, so the
// same run gives the same result, and play goes on.
TEST_F(Program, AutoplayWithAdvertsOnIsTheSameEveryTime) {
    Write(dir_ / "ads.json", R"({"latency": 0.2, "fill": [false, true]})");
    const Words args = {"--headless",
                        "--autoplay",
                        "200",
                        "--seed",
                        "7",
                        "--ad-network",
                        (dir_ / "ads.json").string()};
    const Outcome first = Plinkora(args);
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("\"violations\":0"), std::string::npos) << first.out;
    // Shows that an advert really loaded. Without this, two equal runs could also mean that the
    // adverts never took part.
    EXPECT_NE(first.err.find("AppOpenAd loaded."), std::string::npos);
    // With the old store in place the second run would go on with the saved game, and its output
    // could not be expected to match.
    fs::remove_all(dir_ / "run");
    EXPECT_EQ(Plinkora(args).out, first.out);
}

// The records of a store file: the finished games, and whether the game in progress's drops,
// replayed from an empty board, give exactly the board the saved game shows.
struct StoredRecords {
    // boardMatches stays false and board stays empty when the replay stops early, so a drop the
    // engine refuses counts as a mismatch. The board text is there for failure messages.
    std::vector<platform::GameRow> games;
    int drops = 0;
    int lines = 0;
    bool boardMatches = false;
    std::string board;
};

// Opens the store with the reader options and builds two pictures of the game in progress: one by
// replaying its drops on an empty engine board, the other from the saved square values. The stored
// drops are complete only if both are equal.
StoredRecords ReadRecords(const fs::path& file, int size) {
    const platform::SqlitePrefsStore store(file, platform::SqlitePrefsStore::Options::Reader());
    StoredRecords records;
    records.games = store.Games();
    GameTessaroCore::GameBoard board(size);
    board.Init();
    for (const platform::GameEvent& event : store.Events()) {
        if (event.kind != platform::GameEvent::Kind::Drop) continue;
        ++records.drops;
        records.lines += event.lines;
        // A refused drop means the events do not fit the board they lead to, so the comparison is
        // pointless. The refused drop is already counted in drops.
        if (!board.PlaySingleMove(event.piece, event.row, event.column, true)) return records;
    }
    std::string saved;
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            const std::string key =
                "NumberImageSquare_" + std::to_string(r) + "_" + std::to_string(c);
            // A square is filled only if its key exists, holds an int and is not -1. A missing key
            // or another type counts as empty.
            const platform::PrefValue* value = store.Find(key);
            const bool filled =
                value && std::get_if<std::int32_t>(value) && std::get<std::int32_t>(*value) != -1;
            saved += filled ? '#' : '.';
        }
        saved += '/';
    }
    records.board = saved;
    // saved has a slash after every row, the engine's text only between rows, so one is added. An
    // empty board of size 2 gives "../../" on both sides.
    records.boardMatches = saved == board.ToAscii('/') + "/";
    return records;
}

TEST_F(Program, RecordsKeepFinishedGamesOnlyAndTheDropsOfTheGameInProgress) {
    const fs::path file = Data() / "prefs-8.sqlite";
    // The seed is the same in every call. The second call still does not repeat the first, because
    // it finds a saved game and goes on with it.
    auto autoplay = [&](const char* drops) {
        return Plinkora({"--board-size", "8", "--headless", "--autoplay", drops, "--seed", "1"});
    };
    // The seeded first game lasts longer than this: the run ends mid-game, as a kill would.
    const Outcome first = autoplay("100");
    ASSERT_EQ(first.status, 0) << first.err;
    StoredRecords records = ReadRecords(file, 8);
    EXPECT_TRUE(records.games.empty());
    EXPECT_EQ(records.drops, 100);
    EXPECT_TRUE(records.boardMatches) << records.board;
    const Outcome none = Plinkora({"--board-size", "8", "records", "--json"});
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.out.find(R"("games_played":0)"), std::string::npos) << none.out;

    // The restart goes on with the saved game, which now ends and gets its row.
    const Outcome second = autoplay("600");
    ASSERT_EQ(second.status, 0) << second.err;
    records = ReadRecords(file, 8);
    ASSERT_GE(records.games.size(), 1u);
    // Adds the drops of finished games to those of the game in progress. The two runs made 100 and
    // 600, so a sum of 700 shows that the restart neither lost a drop nor counted one twice.
    int drops = records.drops;
    for (const platform::GameRow& row : records.games)
        drops += row.drops;
    EXPECT_EQ(drops, 700);
    const platform::GameRow& game = records.games[0];
    EXPECT_EQ(game.size, 8);
    EXPECT_GT(game.lines, 0);
    EXPECT_GT(game.score, game.drops);
    EXPECT_LE(game.startedAt, game.endedAt);
    EXPECT_FALSE(game.continueUsed);
    EXPECT_TRUE(records.boardMatches) << records.board;
    const Outcome shown = Plinkora({"--board-size", "8", "records", "--json"});
    EXPECT_NE(shown.out.find(R"("games_played":)" + std::to_string(records.games.size())),
              std::string::npos)
        << shown.out;

    // Killed at any moment, the drops kept and the board saved are still the same game.
    for (const int ms : {60, 170, 290}) {
        const pid_t child =
            StartProcess(PLINKORA_PROGRAM,
                         {"--data-dir", (dir_ / "run").string(), "--board-size", "8", "--headless",
                          "--autoplay", "100000", "--seed", std::to_string(ms)},
                         Env({}), dir_.path());
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        // SIGKILL cannot be caught, so the program gets no chance to save on the way out. What is
        // read afterwards is what it had already written while playing.
        kill(child, SIGKILL);
        // Waits for the child to end, so that the store is not read while the process may still be
        // there.
        FinishProcess(child, dir_.path());
        const StoredRecords killed = ReadRecords(file, 8);
        // Finished games may be added but never lost. records takes the new state at the end of
        // the round, so the next kill is measured against this one.
        EXPECT_GE(killed.games.size(), records.games.size());
        EXPECT_TRUE(killed.boardMatches) << "killed after " << ms << " ms: " << killed.board;
        for (const platform::GameRow& row : killed.games)
            EXPECT_GT(row.drops, 0);
        records = killed;
    }
}

TEST_F(Program, RecordsExportTheGameInProgressForTheReview) {
    ASSERT_EQ(
        Plinkora({"--board-size", "8", "--headless", "--autoplay", "30", "--seed", "2"}).status, 0);
    const fs::path moves = dir_ / "moves.json";
    const Outcome exported =
        Plinkora({"--board-size", "8", "records", "--export-moves", moves.string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.out.find("games played  0"), std::string::npos) << exported.out;
    const std::string text = ReadFile(moves);
    EXPECT_EQ(text.rfind(R"({"moves":[{"column":)", 0), 0u) << text;
    EXPECT_NE(text.find(R"("size":8})"), std::string::npos) << text;
    // One brace opens the document and one opens each move, so 30 drops give 31.
    EXPECT_EQ(std::count(text.begin(), text.end(), '{'), 31);

    // The arguments are fine but the folder for the file does not exist. That is a failure while
    // running and exits with 1, whereas the malformed command lines below exit with 2.
    const Outcome unwritable = Plinkora(
        {"--board-size", "8", "records", "--export-moves", (dir_ / "no" / "such.json").string()});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(Lines(unwritable.err), 1) << unwritable.err;
    // An unknown option, an option without its file, a repeated option, and a command combined
    // with a headless run.
    for (const Words& bad :
         {Words{"records", "--csv"}, Words{"records", "--export-moves"},
          Words{"records", "--json", "--json"}, Words{"--headless", "records"}}) {
        const Outcome refused = Plinkora(bad);
        EXPECT_EQ(refused.status, 2) << bad.back();
        EXPECT_EQ(Lines(refused.err), 1) << refused.err;
    }
}

}  // namespace
