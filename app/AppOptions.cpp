#include "app/AppOptions.h"

#include <charconv>
#include <set>
#include <string_view>

#include "app/UsageError.h"

namespace plinkora {
namespace {

constexpr int kMaxFrames = 1'000'000'000;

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

}  // namespace

AppOptions AppOptions::Parse(const std::vector<std::string>& args) {
    AppOptions o;
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word.rfind("--", 0) != 0) {
            if (word != "prefs") {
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
        const bool takesValue =
            name == "data-dir" || name == "frames" || name == "board-size" || name == "screenshot";
        const bool isFlag = name == "help" || name == "version" || name == "headless";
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
        } else if (name == "screenshot") {
            if (value.empty()) throw UsageError("--screenshot needs a file name");
            o.screenshot = value;
        }
    }
    if (o.help || o.version) return o;
    if (!o.command.empty() && (o.headless || o.frames || o.screenshot)) {
        throw UsageError("prefs works on the store alone: drop --headless, --frames, --screenshot");
    }
    if (o.screenshot && o.headless) {
        throw UsageError("--screenshot needs the window renderer: drop --headless");
    }
    if (o.screenshot && !o.frames) {
        throw UsageError("--screenshot needs --frames N: the picture is taken after frame N");
    }
    return o;
}

std::optional<int> AppOptions::FrameLimit() const {
    if (frames) return frames;
    if (headless) return kDefaultHeadlessFrames;
    return std::nullopt;
}

std::string AppOptions::HelpText() {
    return R"(Usage: plinkora [options]
       plinkora [--data-dir DIR] [--board-size 8|10] prefs COMMAND

Plinkora, a tile-placement puzzle.

Options:
  --help              show this text and exit
  --version           show the version and exit
  --data-dir DIR      keep every file under DIR (DIR/data, DIR/config, DIR/cache, DIR/state)
                      instead of the XDG folders (~/.local/share/plinkora and its kin)
  --board-size 8|10   the board's size (default 10); each size keeps its own saved game
  --headless          no window: a simulated clock of 1/60 s per frame
  --frames N          stop after N frames (headless default: 120)
  --screenshot FILE   write frame N as a PNG picture (needs the window and --frames N)

Preferences (the store of the chosen size and data folder, no window):
  prefs list                          every entry: key, type and value, tab-separated
                                      (tabs, newlines and backslashes shown as \t \n \\)
  prefs get KEY                       the value alone; exit 1 when the key is absent
  prefs set KEY int|float|string VALUE
  prefs delete KEY                    exit 1 when the key is absent

Exit status: 0 done, 1 failed, 2 bad options or arguments.
)";
}

}  // namespace plinkora
