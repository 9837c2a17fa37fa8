/*
 * Feeds script text to Script::Parse and script files to Script::Load, and checks either the steps
 * that come back or the message left in the error string. Refusals are table-driven: each row
 * pairs an input with a fragment its message must contain, and one loop runs the table. Inputs too
 * deep or too long to write out are built by small helpers that repeat brackets or steps. The file
 * tests create what they read in a temporary folder, apart from one system device.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <utility>

#include "app/Script.h"
#include "tests/support/TempDir.h"

// Damaged and hostile scripts: each is refused with one message, never a crash or a hang.
namespace plinkora {
namespace {

using plinkora_test::TempDir;
using plinkora_test::WriteFile;

// Opens and closes the same number of brackets, so Nested(3) is "[[[]]]": valid JSON whose depth
// alone can get it refused.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Joins count copies of one step into a JSON array: Repeated("{}", 2) is "[{},{}]", and a count of
// 0 gives "[]".
std::string Repeated(const std::string& step, std::size_t count) {
    std::string text = "[";
    // The comma goes before each copy but the first, since JSON allows none after the last.
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? "," : "") + step;
    return text + "]";
}

struct Refused {
    const char* name;
    // Owned, because some rows build their text at run time; the other two fields point at
    // literals.
    std::string text;
    // Only a part of the expected message, looked up with find, so the wording around it may
    // change freely.
    const char* message;
};

TEST(ScriptParse, RefusesWhatWouldExhaustTheStackMemoryOrTime) {
    // The drag row opens array, step, drag, point and then a fifth bracket, one past the limit of
    // 4. The unclosed objects must be refused for depth although they are not valid JSON either.
    // In the rows that add up, the first step passes alone and the second is named: 10000000
    // frames fit, 20000000 do not. The last row is kMaxBytes spaces plus two brackets, so two
    // bytes over.
    const Refused cases[] = {
        {"deep nesting", Nested(50'000), "deeper than 4 levels"},
        {"deep objects", "[" + std::string(50'000, '{'), "deeper than 4 levels"},
        {"nesting one past a drag's point", R"([{"drag":{"from":[[0],0],"to":[1,2]}}])",
         "deeper than 4 levels"},
        {"number beyond a double", R"([{"wait":1e309}])", "not valid JSON"},
        {"huge integer frames", R"([{"frames":1e400}])", "not valid JSON"},
        {"too many steps", Repeated(R"({"key":"back"})", Script::kMaxSteps + 1),
         "more than 100000 steps"},
        {"too many frames in all", Repeated(R"({"frames":10000000})", 2),
         "step 2 {\"frames\":10000000}: the script runs more than 10000000 frames"},
        {"waits add up", Repeated(R"({"wait":100000})", 2), "step 2"},
        {"time-outs add up", Repeated(R"({"until":"btPlay","timeout":100000})", 2), "step 2"},
        {"too large", "[" + std::string(Script::kMaxBytes, ' ') + "]", "larger than"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Script::Parse(c.text, error));
        // The printed error is cut to 200 characters so that a failure cannot flood the log if the
        // message quotes a huge input.
        EXPECT_NE(error.find(c.message), std::string::npos) << error.substr(0, 200);
        // Bounds the message itself: it may quote a step, but not a whole script of many thousand
        // characters.
        EXPECT_LT(error.size(), 400u);
    }
}

TEST(ScriptParse, AcceptsTheLimitsThemselves) {
    std::string error;
    const auto drag = Script::Parse(R"([{"drag":{"from":[0,0],"to":[1,2]}}])", error);
    // A fatal check, because the result is dereferenced right after it in the cases below.
    ASSERT_TRUE(drag) << error;
    const auto steps = Script::Parse(Repeated(R"({"key":"back"})", Script::kMaxSteps), error);
    ASSERT_TRUE(steps) << error;
    EXPECT_EQ(steps->steps.size(), Script::kMaxSteps);
    // Brackets inside a name are text, not nesting.
    const auto name = Script::Parse(R"([{"click":"[[[[[[\"{{{{{"}])", error);
    ASSERT_TRUE(name) << error;
    // The escaped quote must not end the string for the depth count. If it did, the five braces
    // after it would add to the two levels already open and pass 4.
    EXPECT_EQ(name->steps[0].object, "[[[[[[\"{{{{{");
    // Two steps of 5000000 come to exactly 10000000 frames, the largest total accepted.
    EXPECT_TRUE(Script::Parse(Repeated(R"({"frames":5000000})", 2), error)) << error;
}

TEST(ScriptParse, KeyStepsNameEveryGameKeyAndBackStaysTheBackKey) {
    using platform::Key;
    const std::pair<const char*, Key> names[] = {
        {"back", Key::None},     {"1", Key::Digit1},    {"2", Key::Digit2},
        {"3", Key::Digit3},      {"tab", Key::Tab},     {"shift+tab", Key::ShiftTab},
        {"left", Key::Left},     {"right", Key::Right}, {"up", Key::Up},
        {"down", Key::Down},     {"enter", Key::Enter}, {"space", Key::Space},
        {"escape", Key::Escape}, {"b", Key::B},         {"c", Key::C},
        {"x", Key::X},           {"h", Key::H},
    };
    for (const auto& [name, key] : names) {
        std::string error;
        const auto script = Script::Parse(R"([{"key":")" + std::string(name) + R"("}])", error);
        ASSERT_TRUE(script) << name << ": " << error;
        EXPECT_EQ(script->steps[0].kind, ScriptStep::Kind::Key) << name;
        EXPECT_EQ(script->steps[0].key, key) << name;
    }
    // These are spliced in as raw JSON, so the inner quotes count: a bare 1 is a number and is
    // refused, while the string "1" is a key. "Enter" shows that names are case-sensitive.
    for (const char* bad : {R"("Enter")", R"("f11")", R"("")", "1", "null"}) {
        std::string error;
        EXPECT_FALSE(Script::Parse(R"([{"key":)" + std::string(bad) + "}]", error)) << bad;
        EXPECT_NE(error.find(R"("key" needs one of "back", "1")"), std::string::npos)
            << bad << ": " << error;
    }
}

TEST(ScriptParse, PadStepsNameEveryButtonThePlugAndTheStick) {
    using platform::PadButton;
    using Type = platform::PlatformEvent::Type;
    const std::pair<const char*, PadButton> buttons[] = {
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
    };
    for (const auto& [name, button] : buttons) {
        std::string error;
        const auto script = Script::Parse(R"([{"pad":")" + std::string(name) + R"("}])", error);
        ASSERT_TRUE(script) << name << ": " << error;
        EXPECT_EQ(script->steps[0].kind, ScriptStep::Kind::Pad) << name;
        EXPECT_EQ(script->steps[0].button, button) << name;
        EXPECT_EQ(script->steps[0].seconds, 0.0) << name;
    }
    std::string error;
    const auto steps = Script::Parse(
        R"([{"pad":"right","hold":1.5},{"pad":"connect"},{"pad":"disconnect"},{"stick":[-1,0.25]}])",
        error);
    ASSERT_TRUE(steps) << error;
    // 1.5, like the stick's -1 and 0.25, is exact in binary, so plain equality holds.
    EXPECT_EQ(steps->steps[0].seconds, 1.5);
    EXPECT_EQ(steps->steps[1].kind, ScriptStep::Kind::Plug);
    EXPECT_EQ(steps->steps[1].app, Type::PadAdded);
    EXPECT_EQ(steps->steps[2].app, Type::PadRemoved);
    EXPECT_EQ(steps->steps[3].kind, ScriptStep::Kind::Stick);
    EXPECT_EQ(steps->steps[3].at, (platform::Vec2{-1.0f, 0.25f}));

    // The last row holds a button twice for 100000 seconds; the refusal names step 2, so holds
    // count towards a total over the whole script.
    const Refused refused[] = {
        {"unknown button", R"([{"pad":"start"}])", R"("pad" needs one of "a", "b")"},
        {"not a name", R"([{"pad":1}])", R"("pad" needs one of)"},
        {"a plug held", R"([{"pad":"connect","hold":1}])", R"("hold" goes with a button)"},
        {"negative hold", R"([{"pad":"a","hold":-1}])", R"("hold" needs seconds from 0)"},
        {"another key", R"([{"pad":"a","for":1}])", R"(unknown key "for")"},
        {"stick past the rim", R"([{"stick":[1.5,0]}])", "each from -1 to 1"},
        {"stick of one axis", R"([{"stick":[1]}])", "each from -1 to 1"},
        {"stick by name", R"([{"stick":["left",0]}])", "each from -1 to 1"},
        {"held for ever", R"([{"pad":"a","hold":100000},{"pad":"a","hold":100000}])", "step 2"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Script::Parse(c.text, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(ScriptLoad, RefusesFilesThatNeverEndNeverStartOrAreTooLarge) {
    const TempDir dir;
    const std::string fifo = (dir / "fifo").string();
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test;
    // the file's type has to be found out first.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    WriteFile(dir / "large.json", "[" + std::string(Script::kMaxBytes, ' ') + "]");
    struct File {
        // A string of its own, since the paths come from temporaries that are gone once the table
        // is built.
        std::string path;
        const char* message;
    };
    const File files[] = {
        {"/dev/zero", "is not a regular file"},
        {fifo, "is not a regular file"},
        {dir.path().string(), "is not a regular file"},
        {(dir / "missing.json").string(), "cannot read the script"},
        {(dir / "large.json").string(), "larger than"},
    };
    for (const File& f : files) {
        SCOPED_TRACE(f.path);
        std::string error;
        EXPECT_FALSE(Script::Load(f.path, error));
        EXPECT_NE(error.find(f.message), std::string::npos) << error;
    }
}

TEST(ScriptLoad, ReadsARegularFile) {
    const TempDir dir;
    WriteFile(dir / "script.json", R"([{"frames":3},{"dump":"state"}])");
    std::string error;
    const auto script = Script::Load((dir / "script.json").string(), error);
    ASSERT_TRUE(script) << error;
    // Fatal, so that steps[0] is not read from an empty list.
    ASSERT_EQ(script->steps.size(), 2u);
    EXPECT_EQ(script->steps[0].frames, 3);
}

}  // namespace
}  // namespace plinkora
