/*
 * Reads a JSON array of input steps and turns it into a checked list that can be played without
 * further validation. Load fetches the text and hands it to Parse, which applies the limits on
 * size, nesting and step count, then sends each element through ParseStep. The helpers throw
 * BadStep at the first thing wrong, and Parse catches it and adds the step's number and text.
 * FrameCost gives each accepted step a price, and the running sum bounds the whole script. The
 * result is all or nothing: one bad step discards the steps before it.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/files/OutsideFile.h"
#include "platform/files/OutsideJson.h"

namespace plinkora {

namespace {

using nlohmann::json;

// A step that cannot be played; its message names what is wrong.
struct BadStep {
    std::string what;
};

std::string Quoted(const json& step) {
    return platform::OutsideJson::Excerpt(step);
}

// Refuses a misspelt or misplaced key instead of ignoring it. It also stops a step from being two
// kinds at once: {"wait": 1, "click": "A"} is taken as a wait, and "click" is then unknown.
void OnlyKeys(const json& step, std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : step.items()) {
        bool known = false;
        for (std::string_view name : allowed)
            known = known || key == name;
        if (!known) throw BadStep{"unknown key \"" + key + "\""};
    }
}

// Zero is a choice of the caller: a wait of 0 passes, a timeout of 0 does not. The upper limit
// itself is still accepted.
double Seconds(const json& value, std::string_view key, bool zeroAllowed) {
    if (!value.is_number()) throw BadStep{"\"" + std::string(key) + "\" needs a number of seconds"};
    const double seconds = value.get<double>();
    if (!std::isfinite(seconds) || seconds < 0.0 || (!zeroAllowed && seconds == 0.0) ||
        seconds > Script::kMaxSeconds) {
        throw BadStep{"\"" + std::string(key) + "\" needs seconds " +
                      (zeroAllowed ? "from 0" : "above 0") + " up to " +
                      std::to_string(static_cast<int>(Script::kMaxSeconds))};
    }
    return seconds;
}

// The range is compared as double before the conversion to int, so 5000000000 is refused rather
// than narrowed into some number that fits. A number written with a fraction, even 3.0, is not
// whole here.
int WholeNumber(const json& value, std::string_view key, int min, int max) {
    const bool whole = value.is_number_integer() || value.is_number_unsigned();
    if (!whole || value.get<double>() < min || value.get<double>() > max) {
        throw BadStep{"\"" + std::string(key) + "\" needs a whole number from " +
                      std::to_string(min) + " to " + std::to_string(max)};
    }
    return value.get<int>();
}

float Coordinate(const json& value, std::string_view what) {
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        throw BadStep{std::string(what) + " needs a number (canvas units)"};
    }
    return value.get<float>();
}

platform::Vec2 Point(const json& value, std::string_view key) {
    if (!value.is_array() || value.size() != 2) {
        throw BadStep{"\"" + std::string(key) + "\" needs a point [x, y]"};
    }
    return {Coordinate(value[0], key), Coordinate(value[1], key)};
}

// The type is tested before get, which would otherwise throw the JSON library's own exception, and
// Parse catches only BadStep.
std::string Name(const json& value, std::string_view key) {
    if (!value.is_string() || value.get<std::string>().empty()) {
        throw BadStep{"\"" + std::string(key) + "\" needs an object name"};
    }
    return value.get<std::string>();
}

// Returns the matching choice. The list for the message grows while searching and is complete only
// when nothing matched, which is the one case that uses it. A value that is not a string matches
// nothing.
std::string Choice(const json& value, std::string_view key,
                   std::initializer_list<std::string_view> choices) {
    std::string list;
    for (std::string_view choice : choices) {
        if (value.is_string() && value.get<std::string>() == choice) return std::string(choice);
        list += (list.empty() ? "\"" : ", \"") + std::string(choice) + "\"";
    }
    throw BadStep{"\"" + std::string(key) + "\" needs one of " + list};
}

// Looks the key up with find because operator[] on a const object requires the key to exist. The
// reference points into the step, so it is valid only as long as the document is.
const json& Member(const json& step, const char* key) {
    const auto found = step.find(key);
    if (found == step.end()) throw BadStep{"missing \"" + std::string(key) + "\""};
    return *found;
}

// Frames the step runs at most on the simulated clock, for the bound on the whole script.
double FrameCost(const ScriptStep& step) {
    using Kind = ScriptStep::Kind;
    constexpr double kFramesPerSecond = 60.0;
    switch (step.kind) {
        case Kind::Frames:
            return step.frames;
        case Kind::Wait:
        case Kind::Until:
            // Rounded up so that part of a frame counts as a whole one: 0.5 s costs 30 frames,
            // 0.51 s costs 31. An until step is charged its full timeout, even if its object turns
            // up sooner.
            return std::ceil(step.seconds * kFramesPerSecond);
        case Kind::Drag:
            // Two frames on top of the moves: a drag of 10 steps costs 12.
            return step.steps + 2.0;
        case Kind::Click:
            return 2.0;
        case Kind::Pad:
            // The press costs two frames plus the hold, so a hold of 0.25 s comes to 2 + 15 = 17.
            return 2.0 + std::ceil(step.seconds * kFramesPerSecond);
        case Kind::Pointer:
        case Kind::Key:
        case Kind::Plug:
        case Kind::Stick:
        case Kind::App:
        case Kind::Resize:
            return 1.0;
        // Dumping the state takes no simulated time and adds nothing to the sum.
        case Kind::Dump:
            break;
    }
    return 0.0;
}

// The first key found in the order of these branches decides the kind, and OnlyKeys then limits
// what may stand beside it. Each step["..."] relies on a contains or Member check before it, since
// the step is const and a missing key may not be indexed.
ScriptStep ParseStep(const json& step) {
    if (!step.is_object()) throw BadStep{"a step must be a JSON object"};
    ScriptStep s;
    // Kept with the step so that a later message, such as the one for too many frames, can quote
    // it.
    s.text = Quoted(step);
    using Kind = ScriptStep::Kind;
    if (step.contains("frames")) {
        OnlyKeys(step, {"frames"});
        s.kind = Kind::Frames;
        s.frames = WholeNumber(step["frames"], "frames", 0, Script::kMaxFrames);
    } else if (step.contains("wait")) {
        OnlyKeys(step, {"wait"});
        s.kind = Kind::Wait;
        s.seconds = Seconds(step["wait"], "wait", true);
    } else if (step.contains("until")) {
        OnlyKeys(step, {"until", "timeout"});
        s.kind = Kind::Until;
        s.object = Name(step["until"], "until");
        // Without a timeout the default applies, so an object that never appears cannot hold the
        // script for ever.
        s.seconds = step.contains("timeout") ? Seconds(step["timeout"], "timeout", false)
                                             : Script::kDefaultTimeout;
    } else if (step.contains("pointer")) {
        OnlyKeys(step, {"pointer", "x", "y"});
        s.kind = Kind::Pointer;
        const std::string action = Choice(step["pointer"], "pointer", {"down", "move", "up"});
        // Up can be the fallback because Choice has already refused every word but these three.
        s.pointer = action == "down"   ? ScriptStep::PointerAction::Down
                    : action == "move" ? ScriptStep::PointerAction::Move
                                       : ScriptStep::PointerAction::Up;
        // Both coordinates are required for each action, "up" included.
        s.at = {Coordinate(Member(step, "x"), "\"x\""), Coordinate(Member(step, "y"), "\"y\"")};
    } else if (step.contains("drag")) {
        OnlyKeys(step, {"drag"});
        s.kind = Kind::Drag;
        const json& drag = step["drag"];
        if (!drag.is_object()) throw BadStep{"\"drag\" needs an object with \"from\" and \"to\""};
        // The inner object has its own set of keys, so a "steps" placed beside "drag" instead of
        // inside it is refused above.
        OnlyKeys(drag, {"from", "to", "steps"});
        s.at = Point(Member(drag, "from"), "from");
        s.to = Point(Member(drag, "to"), "to");
        s.steps = drag.contains("steps")
                      ? WholeNumber(drag["steps"], "steps", 1, Script::kMaxDragSteps)
                      : Script::kDefaultDragSteps;
    } else if (step.contains("click")) {
        OnlyKeys(step, {"click"});
        s.kind = Kind::Click;
        s.object = Name(step["click"], "click");
    } else if (step.contains("key")) {
        OnlyKeys(step, {"key"});
        s.kind = Kind::Key;
        // "back" maps to Key::None, so None is a valid result and cannot mean "not found"; the
        // known flag below tells the two apart. A new key needs only a row here, and the error
        // message lists it by itself.
        static constexpr std::pair<std::string_view, platform::Key> kKeys[] = {
            {"back", platform::Key::None},     {"1", platform::Key::Digit1},
            {"2", platform::Key::Digit2},      {"3", platform::Key::Digit3},
            {"tab", platform::Key::Tab},       {"shift+tab", platform::Key::ShiftTab},
            {"left", platform::Key::Left},     {"right", platform::Key::Right},
            {"up", platform::Key::Up},         {"down", platform::Key::Down},
            {"enter", platform::Key::Enter},   {"space", platform::Key::Space},
            {"escape", platform::Key::Escape}, {"b", platform::Key::B},
            {"c", platform::Key::C},           {"x", platform::Key::X},
            {"h", platform::Key::H},
        };
        const json& name = step["key"];
        bool known = false;
        std::string list;
        // The loop runs on after a match, which is harmless because the names are distinct.
        for (const auto& [text, key] : kKeys) {
            if (name.is_string() && name.get<std::string>() == text) {
                s.key = key;
                known = true;
            }
            list += (list.empty() ? "\"" : ", \"") + std::string(text) + "\"";
        }
        if (!known) throw BadStep{"\"key\" needs one of " + list};
    } else if (step.contains("pad")) {
        OnlyKeys(step, {"pad", "hold"});
        using platform::PadButton;
        // The two plug words share this table with the buttons so that one search and one message
        // cover both. PadButton::None marks them for the split below.
        static constexpr std::pair<std::string_view, PadButton> kButtons[] = {
            {"a", PadButton::A},
            {"b", PadButton::B},
            {"x", PadButton::X},
            {"y", PadButton::Y},
            {"lb", PadButton::LeftShoulder},
            {"rb", PadButton::RightShoulder},
            {"lt", PadButton::LeftTrigger},
            {"rt", PadButton::RightTrigger},
            {"up", PadButton::DpadUp},
            {"down", PadButton::DpadDown},
            {"left", PadButton::DpadLeft},
            {"right", PadButton::DpadRight},
            {"connect", PadButton::None},
            {"disconnect", PadButton::None},
        };
        const json& name = step["pad"];
        bool known = false;
        std::string list;
        for (const auto& [text, button] : kButtons) {
            if (name.is_string() && name.get<std::string>() == text) {
                s.button = button;
                known = true;
            }
            list += (list.empty() ? "\"" : ", \"") + std::string(text) + "\"";
        }
        if (!known) throw BadStep{"\"pad\" needs one of " + list};
        // None means a plug word here, since unknown names have already thrown. Connecting is not
        // a press, so "hold" is refused, and the event type to send goes into the app field.
        if (s.button == PadButton::None) {
            if (step.contains("hold")) throw BadStep{"\"hold\" goes with a button"};
            s.kind = Kind::Plug;
            s.app = name.get<std::string>() == "connect"
                        ? platform::PlatformEvent::Type::PadAdded
                        : platform::PlatformEvent::Type::PadRemoved;
        } else {
            s.kind = Kind::Pad;
            // Without "hold" the button is held for 0 seconds, which FrameCost still counts as two
            // frames.
            s.seconds = step.contains("hold") ? Seconds(step["hold"], "hold", true) : 0.0;
        }
    } else if (step.contains("stick")) {
        OnlyKeys(step, {"stick"});
        s.kind = Kind::Stick;
        const json& at = step["stick"];
        // The size is checked before the elements are indexed. The negated comparison also refuses
        // NaN, which a plain "> 1.0" would let through. [0.7, -1] passes, [1.2, 0] does not.
        if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number() ||
            !(std::abs(at[0].get<double>()) <= 1.0) || !(std::abs(at[1].get<double>()) <= 1.0)) {
            throw BadStep{"\"stick\" needs a position [x, y], each from -1 to 1"};
        }
        s.at = {at[0].get<float>(), at[1].get<float>()};
    } else if (step.contains("app")) {
        OnlyKeys(step, {"app"});
        s.kind = Kind::App;
        const std::string app = Choice(step["app"], "app", {"pause", "resume", "focus-lost"});
        using Type = platform::PlatformEvent::Type;
        s.app = app == "pause"    ? Type::AppPause
                : app == "resume" ? Type::AppResume
                                  : Type::FocusLost;
    } else if (step.contains("dump")) {
        OnlyKeys(step, {"dump"});
        s.kind = Kind::Dump;
        // Called only for its check; there is a single choice, so the result need not be kept.
        Choice(step["dump"], "dump", {"state"});
    } else if (step.contains("resize")) {
        OnlyKeys(step, {"resize"});
        s.kind = Kind::Resize;
        const json& size = step["resize"];
        if (!size.is_array() || size.size() != 2) {
            throw BadStep{"\"resize\" needs a window size [width, height] in points"};
        }
        // Width and height share the same bounds, and a message for either names "resize".
        s.width = WholeNumber(size[0], "resize", Script::kMinWindowSide, Script::kMaxWindowSide);
        s.height = WholeNumber(size[1], "resize", Script::kMinWindowSide, Script::kMaxWindowSide);
    } else {
        throw BadStep{
            "unknown step (frames, wait, until, pointer, drag, click, key, pad, stick, app, dump "
            "or "
            "resize)"};
    }
    return s;
}

}  // namespace

// The cheap limits come first, so an oversized text is turned away before it is scanned or parsed.
// error is written only on failure and keeps its old content on success.
std::optional<Script> Script::Parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "the script is larger than " + std::to_string(kMaxBytes) + " bytes";
        return std::nullopt;
    }
    // The nesting is counted before anything is built, so that no later step (the parser,
    // the destructor, a message quoting the step) recurses through a hostile depth.
    if (platform::OutsideJson::NestingDepth(text, kMaxDepth) > kMaxDepth) {
        error = "the script nests arrays and objects deeper than " + std::to_string(kMaxDepth) +
                " levels";
        return std::nullopt;
    }
    std::string why;
    std::optional<json> parsed = platform::OutsideJson::Parse(text, why, kMaxDepth);
    if (!parsed) {
        // Syntax errors, and numbers out of range such as 1e309.
        error = "the script is not valid JSON: " + why;
        return std::nullopt;
    }
    // Const makes the indexing below a pure read. The steps hold copies of what they need, so the
    // document can go when this function returns.
    const json document = std::move(*parsed);
    if (!document.is_array()) {
        error = "the script must be a JSON array of steps";
        return std::nullopt;
    }
    // Checked before reserve, so the length of the array cannot ask for more room than the limit
    // allows.
    if (document.size() > kMaxSteps) {
        error = "the script has more than " + std::to_string(kMaxSteps) + " steps";
        return std::nullopt;
    }
    Script script;
    script.steps.reserve(document.size());
    double frames = 0.0;
    for (std::size_t i = 0; i < document.size(); ++i) {
        try {
            script.steps.push_back(ParseStep(document[i]));
        } catch (const BadStep& bad) {
            // Steps are numbered from 1 in messages: the element at index 0 is "step 1".
            error = "step " + std::to_string(i + 1) + " " + Quoted(document[i]) + ": " + bad.what;
            return std::nullopt;
        }
        // Added up step by step, so the message names the step that crosses the limit. A wait of 2
        // s followed by a click makes 120 + 2 = 122 frames; a sum exactly at the limit passes.
        frames += FrameCost(script.steps.back());
        if (frames > kMaxTotalFrames) {
            error = "step " + std::to_string(i + 1) + " " + script.steps.back().text +
                    ": the script runs more than " +
                    std::to_string(static_cast<long>(kMaxTotalFrames)) + " frames in all";
            return std::nullopt;
        }
    }
    return script;
}

// The reader gets the same byte limit as Parse. A file that cannot be read and a script that
// cannot be parsed both come back as nullopt with the reason in error.
std::optional<Script> Script::Load(const std::string& path, std::string& error) {
    const platform::OutsideFile::Result file = platform::OutsideFile::Read(path, {kMaxBytes});
    if (!file) {
        error = file.Message("the script");
        return std::nullopt;
    }
    return Parse(file.text, error);
}

}  // namespace plinkora
