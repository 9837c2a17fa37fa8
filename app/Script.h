#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/PlatformEvent.h"
#include "platform/scene/Math.h"

namespace plinkora {

// One step of a headless script, as parsed from its JSON object.
struct ScriptStep {
    enum class Kind {
        Frames,
        Wait,
        Until,
        Pointer,
        Drag,
        Click,
        Key,
        Pad,
        Plug,
        Stick,
        App,
        Dump,
        Resize
    };
    enum class PointerAction { Down, Move, Up };

    Kind kind = Kind::Frames;
    int frames = 0;        // Frames
    double seconds = 0.0;  // Wait; Until's time-out; how long Pad holds its button
    std::string object;    // Until, Click
    PointerAction pointer = PointerAction::Move;
    platform::Vec2 at;  // Pointer; Drag's start; Stick
    platform::Vec2 to;  // Drag's end
    int steps = 0;      // Drag: moves between start and end
    platform::PlatformEvent::Type app = platform::PlatformEvent::Type::AppPause;  // App, Plug
    platform::PadButton button = platform::PadButton::None;                       // Pad
    platform::Key key = platform::Key::None;  // Key: None is the back key
    int width = 0;                            // Resize: the window's new size in points
    int height = 0;
    std::string text;  // the step as written, for messages
};

// A script: a JSON array of steps, played in order.
//   {"frames":n} {"wait":s} {"until":"Name","timeout":s} {"pointer":"down|move|up","x":X,"y":Y}
//   {"drag":{"from":[x,y],"to":[x,y],"steps":k}} {"click":"Name"} {"key":"back|1|tab|enter|..."}
//   {"pad":"a|b|x|y|lb|rb|lt|rt|up|down|left|right","hold":s}: a game controller's button
//   pressed, held s seconds (default: a frame) and let go; {"pad":"connect|disconnect"};
//   {"stick":[x,y]}: its left stick moved there, each axis -1 to 1, up negative
//   {"app":"pause|resume|focus-lost"} {"dump":"state"}
//   {"resize":[w,h]}: the window (headless: the make-believe one) becomes w x h points, as a
//   player dragging its edge makes it; the canvas stays and is letterboxed anew
class Script {
public:
    // Frames a "frames" step may ask for, and seconds a "wait" or time-out may last.
    static constexpr int kMaxFrames = 10'000'000;
    static constexpr double kMaxSeconds = 100'000.0;
    static constexpr double kDefaultTimeout = 10.0;
    static constexpr int kDefaultDragSteps = 8;
    static constexpr int kMaxDragSteps = 10'000;
    // A resized window's sides, as --window takes them.
    static constexpr int kMinWindowSide = 200;
    static constexpr int kMaxWindowSide = 16384;
    // Bounds on the whole script, so that a damaged or hostile file is refused before it can
    // exhaust memory, the stack or the run's time: bytes read, nesting of arrays and objects
    // (a drag's point is the deepest a step goes), steps, and frames of all steps together.
    static constexpr std::size_t kMaxBytes = 4u << 20;
    static constexpr int kMaxDepth = 4;
    static constexpr std::size_t kMaxSteps = 100'000;
    static constexpr double kMaxTotalFrames = 10'000'000;

    // The steps of the text, or nothing with one message in error: where the JSON breaks,
    // or the number of the first bad step (counted from 1) and what is wrong with it.
    static std::optional<Script> Parse(std::string_view text, std::string& error);
    // Parse of the file's whole text; an unreadable file, one that is not a regular file
    // (a device or a pipe would never end or never start) and one too large are errors too.
    static std::optional<Script> Load(const std::string& path, std::string& error);

    std::vector<ScriptStep> steps;
};

}  // namespace plinkora
