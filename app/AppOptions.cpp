/*
 * Turns the program's arguments into an AppOptions, or throws a UsageError that says what is
 * wrong. The options are table rows, each with a handler that checks its own value and stores it.
 * Describe registers the rows and the commands with the command line, Parse runs it, and Check
 * then refuses combinations that no single handler can see. FrameLimit and AdsOn work out the
 * settings that depend on several options at once, so callers should ask them rather than read the
 * fields.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <initializer_list>
#include <string_view>

#include "platform/cli/CommandLine.h"
#include "platform/cli/UsageError.h"

namespace plinkora {
namespace {

using platform::UsageError;

constexpr int kMaxFrames = 1'000'000'000;
constexpr int kMaxDrops = 10'000'000;
// The largest value of 32 unsigned bits, so the seed's cast to std::uint32_t loses nothing.
constexpr std::uint64_t kMaxSeed = 4'294'967'295u;

// Reads the whole text as a number or throws. The bounds are inclusive and appear in the message,
// so each caller states its own range.
template <typename Number>
Number WholeNumber(const std::string& option, const std::string& text, Number min, Number max) {
    Number value = 0;
    // from_chars skips no blanks and accepts no plus sign, and it reports overflow through ec. It
    // stops at the first character it cannot use, so "12x" gives 12 with end at the x; the
    // comparison of end with the end of the text is what refuses it.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < min ||
        value > max) {
        throw UsageError(option + " needs a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not '" + text + "'");
    }
    return value;
}

// Returns the caller's own string, not a copy, so the result lasts only as long as the argument.
// The handlers copy it into the options at once.
const std::string& Given(const std::string& option, const std::string& text, const char* what) {
    if (text.empty()) throw UsageError(option + " needs " + what);
    return text;
}

const std::string& OneOf(const std::string& option, const std::string& text,
                         std::initializer_list<std::string_view> choices) {
    // The list for the message is built while comparing. For 8 and 10 it reads "8 or 10", and for
    // four choices "finished, skipped, failed or not-ready". The match is exact, so "ON" is not
    // "on".
    std::string named;
    std::size_t i = 0;
    for (const std::string_view choice : choices) {
        if (text == choice) return text;
        named += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + std::string(choice);
        ++i;
    }
    throw UsageError(option + " must be " + named + ", not '" + text + "'");
}

AppOptions::WindowSize ParseWindow(const std::string& value) {
    const std::size_t x = value.find('x');
    // Checks one side of the size, with 200 and 16384 both allowed. An empty side, as in "x600",
    // fails in from_chars, and the second side of "800x600x2" is refused because reading stops at
    // the second x.
    const auto number = [&value](std::string_view digits) {
        int n = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (error != std::errc() || end != digits.data() + digits.size() || n < 200 || n > 16384) {
            throw UsageError("--window must be WIDTHxHEIGHT, each 200 to 16384, not '" + value +
                             "'");
        }
        return n;
    };
    // Needed before the split: without an x, npos + 1 wraps round to 0, both parts would be the
    // whole text, and "1280" would pass as a window of 1280 by 1280.
    if (x == std::string::npos) {
        throw UsageError("--window must be WIDTHxHEIGHT, each 200 to 16384, not '" + value + "'");
    }
    const std::string_view all(value);
    return {number(all.substr(0, x)), number(all.substr(x + 1))};
}

// An option of the program or of a command: its name, the word its value shows as (none for
// a flag), its help, and what it does to the options. Adding an option is a row here.
struct Option {
    const char* name;
    const char* value;
    const char* help;
    // A plain function pointer, so a handler can capture nothing and works only on what it is
    // passed. The name is passed along so that error messages can quote the option.
    void (*given)(AppOptions& o, const std::string& name, const std::string& value);
};

const Option kOptions[] = {
    {"--data-dir", "DIR",
     "keep every file under DIR (DIR/data, DIR/config, DIR/cache, DIR/state) instead of the "
     "XDG folders (~/.local/share/plinkora and its kin)",
     [](AppOptions& o, const std::string& n, const std::string& v) {
         o.dataDir = Given(n, v, "a folder");
     }},
    {"--board-size", "8|10",
     "the board's size (default: the size last chosen in the settings, else 10); each size "
     "keeps its own saved game",
     [](AppOptions& o, const std::string& n, const std::string& v) {
         // OneOf has thrown for anything but the two choices, so a text other than "8" is "10"
         // here.
         o.boardSize = OneOf(n, v, {"8", "10"}) == "8" ? 8 : 10;
         // Records that the size came from the command line, which the number alone cannot tell.
         o.boardSizeGiven = true;
     }},
    {"--headless", nullptr, "no window: a simulated clock of 1/60 s per frame",
     [](AppOptions& o, const std::string&, const std::string&) { o.headless = true; }},
    {"--frames", "N", "stop after N frames (headless default: 120)",
     [](AppOptions& o, const std::string& n, const std::string& v) {
         o.frames = WholeNumber(n, v, 1, kMaxFrames);
     }},
    {"--screenshot", "FILE",
     "write frame N (or the last frame of a script or autoplay) as a PNG picture (needs the "
     "window)",
     [](AppOptions& o, const std::string& n, const std::string& v) {
         o.screenshot = Given(n, v, "a file name");
     }},
    {"--script", "FILE",
     "play a JSON array of steps, then end (headless or in a window, on the simulated clock of "
     "1/60 s per frame); exit 1 when a step fails, 2 when the script is malformed",
     [](AppOptions& o, const std::string& n, const std::string& v) {
         o.script = Given(n, v, "a file name");
     }},
    {"--autoplay", "DROPS",
     "play DROPS pieces by itself through the real input path, checking after each that the "
     "board, the engine and the store agree; prints a JSON summary and exits 1 on any "
     "disagreement (in a window: a demo)",
     [](AppOptions& o, const std::string& n, const std::string& v) {
         o.autoplay = WholeNumber(n, v, 1, kMaxDrops);
     }},
    {"--items", nullptr, "with --autoplay: now and then use a bomb, a single cell or a change",
     [](AppOptions& o, const std::string&, const std::string&) { o.items = true; }},
    {"--keyboard", nullptr, "with --autoplay: play through the keys alone, never the pointer",
     [](AppOptions& o, const std::string&, const std::string&) { o.keyboard = true; }},
    {"--gamepad", nullptr,
     "with --autoplay: play through a game controller's buttons and stick alone",
     [](AppOptions& o, const std::string&, const std::string&) { o.gamepad = true; }},
    {"--video", "OUTCOME",
     "how every rewarded video ends: finished (default), skipped, failed or not-ready (no "
     "advert network: a stand-in plays them)",
     [](AppOptions& o, const std::string& n, const std::string& v) {
         o.video = OneOf(n, v, {"finished", "skipped", "failed", "not-ready"});
     }},
    {"--seed", "K", "seed the game's random draws and the engine's deals (0 to 4294967295)",
     [](AppOptions& o, const std::string& n, const std::string& v) {
         // Parsed in 64 bits so that 4294967296 is read in full and refused by the range check,
         // and narrowed only after that.
         o.seed = static_cast<std::uint32_t>(WholeNumber<std::uint64_t>(n, v, 0, kMaxSeed));
     }},
    {"--dump-state", nullptr, "print the game's state as one JSON line when the run ends",
     [](AppOptions& o, const std::string&, const std::string&) { o.dumpState = true; }},
    {"--window", "WxH",
     "open the window W x H screen points large (a wider than tall window gets the landscape "
     "layout)",
     [](AppOptions& o, const std::string&, const std::string& v) { o.window = ParseWindow(v); }},
    {"--landscape", nullptr,
     "the landscape layout whatever the window's shape (headless and scripted runs keep the "
     "portrait layout without it)",
     [](AppOptions& o, const std::string&, const std::string&) { o.landscape = true; }},
    {"--remote-config", "URL",
     "where the remote configuration comes from (http, https or file; default the file "
     "remote-config.json in the config folder)",
     [](AppOptions& o, const std::string& n, const std::string& v) {
         o.remoteConfig = Given(n, v, "a URL");
     }},
    {"--ads", "on|off", "whether adverts load (default on in a window, off headless)",
     [](AppOptions& o, const std::string& n, const std::string& v) {
         // Both words store a value, so "off" is still an option that was given. Check and AdsOn
         // depend on the difference between false and not given.
         o.ads = OneOf(n, v, {"on", "off"}) == "on";
     }},
    {"--ad-network", "FILE",
     "the local ad network's behaviour, a JSON object: latency (seconds before a load "
     "completes, 0.5), fill (true, or a list of booleans, one per load, the last repeating), "
     "fail_to_show (false), reward_after (seconds, 5); turns adverts on in headless runs",
     [](AppOptions& o, const std::string& n, const std::string& v) {
         o.adNetwork = Given(n, v, "a file name");
     }},
    {"--settings-document", "FILE", "apply a JSON settings document once at start-up",
     [](AppOptions& o, const std::string& n, const std::string& v) {
         o.settingsDocument = Given(n, v, "a file name");
     }},
    {"--from-launch", nullptr,
     "start the script with the loading scene's first frame (otherwise it starts once the main "
     "scene is up)",
     [](AppOptions& o, const std::string&, const std::string&) { o.fromLaunch = true; }},
    {"--renderer", "NAME",
     "what draws the window: auto (default: SDL's choice, but SDL's own software renderer "
     "where the only OpenGL is drawn by the processor, as Mesa's llvmpipe is), software, "
     "opengl or opengles2",
     [](AppOptions& o, const std::string& n, const std::string& v) {
         const std::string& name = OneOf(n, v, {"auto", "software", "opengl", "opengles2"});
         o.renderer = name == "auto" ? "" : name;
     }},
    {"--show-fps", nullptr, "show the frame-rate readout for this run",
     [](AppOptions& o, const std::string&, const std::string&) { o.showFps = true; }},
    {"--live-threads", nullptr,
     "headless: deals and service work finish beside the frames, as in a window, instead of "
     "before the next frame",
     [](AppOptions& o, const std::string&, const std::string&) { o.liveThreads = true; }},
    {"--verbose", nullptr,
     "log info lines too (every drop, cleared line and board dump), not only warnings and "
     "errors",
     [](AppOptions& o, const std::string&, const std::string&) { o.verbose = true; }},
};

// These rows are registered under the records command, not with the program's own options. They
// use the same handlers and fill the same AppOptions.
const Option kRecordsOptions[] = {
    {"--json", nullptr,
     "the same as one JSON object: size, games_played, best, mean, median, lines, longest and "
     "history",
     [](AppOptions& o, const std::string&, const std::string&) { o.recordsJson = true; }},
    {"--export-moves", "FILE",
     "also write the game in progress's drops as a moves file for plinkora-cli review: "
     "{\"size\": N, \"moves\": [{\"piece\", \"row\", \"column\", \"tray\"}]}",
     [](AppOptions& o, const std::string& n, const std::string& v) {
         o.exportMoves = Given(n, v, "a file name");
     }},
};

void Add(platform::CommandLine& line, platform::CommandLine::Command& command, const Option& option,
         AppOptions& o) {
    // A row without a value word becomes a flag, and its handler gets an empty value that it
    // ignores. Both closures hold references to the row and to the options, so these must outlive
    // the parsing: the rows are in constant tables, and the options belong to AppOptions::Parse,
    // which also runs the command line.
    if (option.value == nullptr) {
        line.Flag(command, option.name, option.help,
                  [&option, &o] { option.given(o, option.name, {}); });
    } else {
        line.Value(command, option.name, option.value, option.help,
                   [&option, &o](const std::string& v) { option.given(o, option.name, v); });
    }
}

// The program's options and its commands, each bound to the options it fills.
void Describe(platform::CommandLine& line, AppOptions& o) {
    platform::CommandLine::Command& program = line.Program();
    for (const Option& option : kOptions)
        Add(line, program, option, o);
    platform::CommandLine::Command& prefs = line.AddCommand(
        program, "prefs", "the store of the chosen size and data folder, no window");
    line.NeedsCommand(prefs);
    const struct {
        const char* name;
        const char* words;
        const char* help;
    } actions[] = {
        {"list", "",
         "every entry: key, type and value, tab-separated (tabs, newlines and backslashes shown "
         "as \\t \\n \\\\)"},
        {"get", "KEY", "the value alone; exit 1 when the key is absent"},
        {"set", "KEY int|float|string VALUE", "store a value of the type"},
        {"delete", "KEY", "remove the entry; exit 1 when the key is absent"},
    };
    // The four actions are commands beneath prefs. Their argument words are taken by the command
    // line and end up in AppOptions::command, after the names of the commands.
    for (const auto& action : actions)
        line.TakeWords(line.AddCommand(prefs, action.name, action.help), action.words);
    platform::CommandLine::Command& records = line.AddCommand(
        program, "records",
        "the finished games of the chosen size, no window: best score, games played, mean and "
        "median score, total lines, the longest game and every finished game, oldest first");
    for (const Option& option : kRecordsOptions)
        Add(line, records, option, o);
    line.AddCommand(program, "notifications",
                    "the pending reminders of the data folder, one a line: due time (ISO 8601, "
                    "UTC), title and message, tab-separated (tabs, newlines and backslashes as "
                    "\\t \\n \\\\)");
}

// What no single option can tell: the options that do not go together.
void Check(const AppOptions& o) {
    // A command opens no game, so options that steer a run are refused instead of being ignored.
    // The test is whether an option was given: "--ads off" is refused as well. --data-dir and
    // --board-size stay allowed because they choose which data the command works on.
    if (!o.command.empty() &&
        (o.headless || o.frames || o.screenshot || o.script || o.autoplay || o.seed ||
         o.dumpState || o.remoteConfig || o.adNetwork || o.ads || o.settingsDocument)) {
        throw UsageError(
            (o.command[0] == "notifications"
                 ? std::string("notifications works on the reminder list alone")
                 : o.command[0] + " works on the store alone") +
            ": drop --headless, --frames, --screenshot, "
            "--script, --autoplay, --seed, --dump-state, --remote-config, --ad-network, --ads "
            "and --settings-document");
    }
    if (o.fromLaunch && !o.script) throw UsageError("--from-launch needs --script FILE");
    if (o.items && !o.autoplay) throw UsageError("--items goes with --autoplay");
    if (o.keyboard && !o.autoplay) throw UsageError("--keyboard goes with --autoplay");
    if (o.gamepad && !o.autoplay) throw UsageError("--gamepad goes with --autoplay");
    if (o.gamepad && o.keyboard) throw UsageError("--keyboard and --gamepad cannot play together");
    if (o.liveThreads && !o.headless) {
        throw UsageError("--live-threads is for headless runs: a window never waits");
    }
    if (o.script && o.autoplay) throw UsageError("--script and --autoplay cannot run together");
    // FrameLimit puts a given frame count before everything else, so without this check --frames
    // could cut a script or autoplay short.
    if (o.frames && (o.script || o.autoplay)) {
        throw UsageError("--frames cannot be given with --script or --autoplay: they end the run");
    }
    if (o.window && o.headless) throw UsageError("--window needs the window: drop --headless");
    if (!o.renderer.empty() && o.headless) {
        throw UsageError("--renderer needs the window: drop --headless");
    }
    // Comes before the next check so that --headless with --screenshot is told about the window,
    // not asked for a frame count that would not help.
    if (o.screenshot && o.headless) {
        throw UsageError("--screenshot needs the window renderer: drop --headless");
    }
    // A window run with none of the three has no frame limit, so there would be no final frame to
    // write.
    if (o.screenshot && !o.frames && !o.script && !o.autoplay) {
        throw UsageError(
            "--screenshot needs --frames N or --script FILE: the picture is taken after frame N "
            "or the script's last step");
    }
}

}  // namespace

AppOptions AppOptions::Parse(const std::vector<std::string>& args) {
    AppOptions o;
    platform::CommandLine line("plinkora", "Plinkora, a tile-placement puzzle.",
                               "Exit status: 0 done, 1 failed, 2 bad options or arguments.");
    // The options and commands must be registered before the arguments are parsed, since the
    // handlers registered here are what fill o.
    Describe(line, o);
    switch (line.Parse(args)) {
        case platform::CommandLine::Outcome::Help:
            o.help = true;
            // The text is stored in the result because the command line that makes it ends with
            // this function. Help and version both return before Check, so a combination that
            // Check would refuse does not stop them.
            o.helpText = line.HelpText();
            return o;
        case platform::CommandLine::Outcome::Version:
            o.version = true;
            return o;
        case platform::CommandLine::Outcome::Run:
            break;
    }
    o.command = line.Path();
    // The command's arguments follow its path in one list, so command[0] is the command's name,
    // which Check uses for its message. The list stays empty for an ordinary run of the game.
    o.command.insert(o.command.end(), line.Words().begin(), line.Words().end());
    Check(o);
    return o;
}

std::optional<int> AppOptions::FrameLimit() const {
    // The order decides: a given count wins, then a script or autoplay ends the run itself and has
    // no limit. Only a headless run with none of these gets the default, as it would otherwise
    // have nothing to stop it. An empty result means no limit, as for an ordinary window.
    if (frames) return frames;
    if (script || autoplay) return std::nullopt;
    if (headless) return kDefaultHeadlessFrames;
    return std::nullopt;
}

bool AppOptions::AdsOn() const {
    // An explicit choice wins over everything, so --ads off keeps adverts off even with
    // --ad-network FILE. Without one, a window has adverts, and a headless run has them only when
    // --ad-network was given.
    if (ads) return *ads;
    return !headless || adNetwork.has_value();
}

}  // namespace plinkora
