#include "app/AppOptions.h"

#include <charconv>
#include <set>
#include <string_view>

#include "app/UsageError.h"

namespace plinkora {
namespace {

constexpr int kMaxFrames = 1'000'000'000;
constexpr int kMaxDrops = 10'000'000;
constexpr std::uint64_t kMaxSeed = 4'294'967'295u;

int WholeNumber(std::string_view option, const std::string& text, int min, int max) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < min ||
        value > max) {
        throw UsageError("--" + std::string(option) + " needs a whole number from " +
                         std::to_string(min) + " to " + std::to_string(max) + ", not '" + text +
                         "'");
    }
    return value;
}

std::uint64_t WholeNumber64(std::string_view option, const std::string& text, std::uint64_t max) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value > max) {
        throw UsageError("--" + std::string(option) + " needs a whole number from 0 to " +
                         std::to_string(max) + ", not '" + text + "'");
    }
    return value;
}

AppOptions::WindowSize ParseWindow(const std::string& value) {
    const std::size_t x = value.find('x');
    const auto number = [&value](std::string_view digits) {
        int n = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (error != std::errc() || end != digits.data() + digits.size() || n < 200 || n > 16384) {
            throw UsageError("--window must be WIDTHxHEIGHT, each 200 to 16384, not '" + value +
                             "'");
        }
        return n;
    };
    if (x == std::string::npos) {
        throw UsageError("--window must be WIDTHxHEIGHT, each 200 to 16384, not '" + value + "'");
    }
    const std::string_view all(value);
    return {number(all.substr(0, x)), number(all.substr(x + 1))};
}

}  // namespace

AppOptions AppOptions::Parse(const std::vector<std::string>& args) {
    AppOptions o;
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word.rfind("--", 0) != 0) {
            if (word != "prefs" && word != "notifications" && word != "records") {
                throw UsageError("unknown command '" + word + "' (see --help)");
            }
            o.command.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        std::string name = word.substr(2);
        std::optional<std::string> inlineValue;
        if (auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        const bool takesValue = name == "data-dir" || name == "frames" || name == "board-size" ||
                                name == "screenshot" || name == "script" || name == "autoplay" ||
                                name == "seed" || name == "remote-config" || name == "ad-network" ||
                                name == "ads" || name == "settings-document" || name == "window" ||
                                name == "video";
        const bool isFlag = name == "help" || name == "version" || name == "headless" ||
                            name == "dump-state" || name == "landscape" || name == "show-fps" ||
                            name == "from-launch" || name == "verbose" || name == "items" ||
                            name == "keyboard" || name == "live-threads";
        if (!takesValue && !isFlag) throw UsageError("unknown option '" + word + "' (see --help)");
        if (!seen.insert(name).second) throw UsageError("--" + name + " given twice");
        if (isFlag && inlineValue) throw UsageError("--" + name + " takes no value");
        std::string value;
        if (takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                throw UsageError("--" + name + " needs a value");
            }
        }
        if (name == "help") {
            o.help = true;
        } else if (name == "version") {
            o.version = true;
        } else if (name == "headless") {
            o.headless = true;
        } else if (name == "data-dir") {
            if (value.empty()) throw UsageError("--data-dir needs a folder");
            o.dataDir = value;
        } else if (name == "frames") {
            o.frames = WholeNumber(name, value, 1, kMaxFrames);
        } else if (name == "board-size") {
            if (value != "8" && value != "10") {
                throw UsageError("--board-size must be 8 or 10, not '" + value + "'");
            }
            o.boardSize = value == "8" ? 8 : 10;
            o.boardSizeGiven = true;
        } else if (name == "screenshot") {
            if (value.empty()) throw UsageError("--screenshot needs a file name");
            o.screenshot = value;
        } else if (name == "script") {
            if (value.empty()) throw UsageError("--script needs a file name");
            o.script = value;
        } else if (name == "autoplay") {
            o.autoplay = WholeNumber(name, value, 1, kMaxDrops);
        } else if (name == "seed") {
            o.seed = static_cast<std::uint32_t>(WholeNumber64(name, value, kMaxSeed));
        } else if (name == "dump-state") {
            o.dumpState = true;
        } else if (name == "remote-config") {
            if (value.empty()) throw UsageError("--remote-config needs a URL");
            o.remoteConfig = value;
        } else if (name == "ad-network") {
            if (value.empty()) throw UsageError("--ad-network needs a file name");
            o.adNetwork = value;
        } else if (name == "ads") {
            if (value != "on" && value != "off") {
                throw UsageError("--ads must be on or off, not '" + value + "'");
            }
            o.ads = value == "on";
        } else if (name == "settings-document") {
            if (value.empty()) throw UsageError("--settings-document needs a file name");
            o.settingsDocument = value;
        } else if (name == "landscape") {
            o.landscape = true;
        } else if (name == "window") {
            o.window = ParseWindow(value);
        } else if (name == "show-fps") {
            o.showFps = true;
        } else if (name == "from-launch") {
            o.fromLaunch = true;
        } else if (name == "verbose") {
            o.verbose = true;
        } else if (name == "items") {
            o.items = true;
        } else if (name == "keyboard") {
            o.keyboard = true;
        } else if (name == "live-threads") {
            o.liveThreads = true;
        } else if (name == "video") {
            if (value != "finished" && value != "skipped" && value != "failed" &&
                value != "not-ready") {
                throw UsageError("--video must be finished, skipped, failed or not-ready, not '" +
                                 value + "'");
            }
            o.video = value;
        }
    }
    if (o.help || o.version) return o;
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
    if (!o.command.empty() && o.command[0] == "notifications" && o.command.size() > 1) {
        throw UsageError("usage: plinkora notifications");
    }
    if (o.fromLaunch && !o.script) throw UsageError("--from-launch needs --script FILE");
    if (o.items && !o.autoplay) throw UsageError("--items goes with --autoplay");
    if (o.keyboard && !o.autoplay) throw UsageError("--keyboard goes with --autoplay");
    if (o.liveThreads && !o.headless) {
        throw UsageError("--live-threads is for headless runs: a window never waits");
    }
    if (o.script && o.autoplay) throw UsageError("--script and --autoplay cannot run together");
    if (o.frames && (o.script || o.autoplay)) {
        throw UsageError("--frames cannot be given with --script or --autoplay: they end the run");
    }
    if (o.window && o.headless) throw UsageError("--window needs the window: drop --headless");
    if (o.screenshot && o.headless) {
        throw UsageError("--screenshot needs the window renderer: drop --headless");
    }
    if (o.screenshot && !o.frames && !o.script && !o.autoplay) {
        throw UsageError(
            "--screenshot needs --frames N or --script FILE: the picture is taken after frame N "
            "or the script's last step");
    }
    return o;
}

std::optional<int> AppOptions::FrameLimit() const {
    if (frames) return frames;
    if (script || autoplay) return std::nullopt;
    if (headless) return kDefaultHeadlessFrames;
    return std::nullopt;
}

bool AppOptions::AdsOn() const {
    if (ads) return *ads;
    return !headless || adNetwork.has_value();
}

std::string AppOptions::HelpText() {
    return R"(Usage: plinkora [options]
       plinkora [--data-dir DIR] [--board-size 8|10] prefs COMMAND
       plinkora [--data-dir DIR] notifications
       plinkora [--data-dir DIR] [--board-size 8|10] records [--json] [--export-moves FILE]

Plinkora, a tile-placement puzzle.

Options:
  --help              show this text and exit
  --version           show the version and exit
  --data-dir DIR      keep every file under DIR (DIR/data, DIR/config, DIR/cache, DIR/state)
                      instead of the XDG folders (~/.local/share/plinkora and its kin)
  --board-size 8|10   the board's size (default: the size last chosen in the settings,
                      else 10); each size keeps its own saved game
  --headless          no window: a simulated clock of 1/60 s per frame
  --frames N          stop after N frames (headless default: 120)
  --screenshot FILE   write frame N (or the last frame of a script or autoplay) as a PNG
                      picture (needs the window)
  --script FILE       play a JSON array of steps, then end (headless or in a window, on the
                      simulated clock of 1/60 s per frame); exit 1 when a step fails, 2 when
                      the script is malformed
  --autoplay DROPS    play DROPS pieces by itself through the real input path, checking
                      after each that the board, the engine and the store agree; prints a
                      JSON summary and exits 1 on any disagreement (in a window: a demo)
  --items             with --autoplay: now and then use a bomb, a single cell or a change
  --keyboard          with --autoplay: play through the keys alone, never the pointer
  --video OUTCOME     how every rewarded video ends: finished (default), skipped, failed
                      or not-ready (no advert network: a stand-in plays them)
  --seed K            seed the game's random draws and the engine's deals (0 to 4294967295)
  --dump-state        print the game's state as one JSON line when the run ends
  --window WxH        open the window W x H screen points large (a wider than tall window
                      gets the landscape layout)
  --landscape         the landscape layout whatever the window's shape (headless and
                      scripted runs keep the portrait layout without it)
  --remote-config URL where the remote configuration comes from (http, https or file;
                      default the file remote-config.json in the config folder)
  --ads on|off        whether adverts load (default on in a window, off headless)
  --ad-network FILE   the local ad network's behaviour, a JSON object: latency (seconds
                      before a load completes, 0.5), fill (true, or a list of booleans, one
                      per load, the last repeating), fail_to_show (false), reward_after
                      (seconds, 5); turns adverts on in headless runs
  --settings-document FILE
                      apply a JSON settings document once at start-up
  --from-launch       start the script with the loading scene's first frame (otherwise it
                      starts once the main scene is up)
  --show-fps          show the frame-rate readout for this run
  --live-threads      headless: deals and service work finish beside the frames, as in a
                      window, instead of before the next frame
  --verbose           log info lines too (every drop, cleared line and board dump), not
                      only warnings and errors

Preferences (the store of the chosen size and data folder, no window):
  prefs list                          every entry: key, type and value, tab-separated
                                      (tabs, newlines and backslashes shown as \t \n \\)
  prefs get KEY                       the value alone; exit 1 when the key is absent
  prefs set KEY int|float|string VALUE
  prefs delete KEY                    exit 1 when the key is absent

Records (the finished games of the chosen size, no window):
  records             best score, games played, mean and median score, total lines, the
                      longest game and every finished game, oldest first
  records --json      the same as one JSON object: size, games_played, best, mean, median,
                      lines, longest and history
  records --export-moves FILE
                      also writes the game in progress's drops as a moves file for
                      plinkora-cli review: {"size": N, "moves": [{"piece", "row",
                      "column", "tray"}]}

Reminders (one list for the data folder):
  notifications       the pending reminders, one a line: due time (ISO 8601, UTC), title and
                      message, tab-separated (tabs, newlines and backslashes as \t \n \\)

Exit status: 0 done, 1 failed, 2 bad options or arguments.
)";
}

}  // namespace plinkora
