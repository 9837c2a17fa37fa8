// The headless script driver's interface: what a malformed or failing script reports, and
// what a state dump holds.
#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

// Feeds scripts to the headless program and checks the exit status, the message on stderr and the
// dumps on stdout. Two tables of cases drive two parameterized tests: scripts refused before any
// step runs end with status 2, and steps that fail while running end with status 1. The remaining
// tests cover script files that cannot be read, the length of messages, the contents of a dump and
// the way from the home overlay into the game. Steps are counted from 1 in the messages.
struct MalformedCase {
    const char* name;
    std::string script;
    const char* message;
};
// GoogleTest finds this overload through the argument's namespace and prints the case by name;
// without it a failure would show the struct's raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.name;
}

class MalformedScript : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedScript, IsRefusedWithStatusTwoNamingTheStep) {
    const Sandbox sandbox(10);
    const RunResult run = sandbox.PlayText(GetParam().script);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // One newline means one line of message, even for the case whose script has line breaks and an
    // escape character inside a string.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Empty output shows that the script is checked as a whole first: in UnknownStep the valid
    // first step leaves no trace either.
    EXPECT_TRUE(run.out.empty()) << run.out;
}

// Each message is only a part of the expected line, so a case pins down what matters to it: the
// step's number, the key at fault or the reason. FramesAddUp names step 2 because the total passes
// the limit there, not in the 9,000,000 frames of step 1. The lambda turns the case names into
// test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScript,
    ::testing::Values(
        MalformedCase{"BrokenJson", R"([{"frames":1},)", "not valid JSON"},
        MalformedCase{"NotAnArray", R"({"frames":1})", "JSON array of steps"},
        MalformedCase{"UnknownStep", R"([{"frames":1},{"jump":3}])", "step 2"},
        MalformedCase{"WrongType", R"([{"frames":1},{"frames":1},{"frames":"ten"}])", "step 3"},
        MalformedCase{"NegativeFrames", R"([{"frames":-1}])", "step 1"},
        MalformedCase{"BadPointer", R"([{"pointer":"press","x":0,"y":0}])", "step 1"},
        MalformedCase{"PointerWithoutY", R"([{"pointer":"down","x":0}])", "missing \"y\""},
        MalformedCase{"DragPointIsNotAPair", R"([{"drag":{"from":[0],"to":[1,2]}}])", "step 1"},
        MalformedCase{"ExtraKey", R"([{"wait":1,"loud":true}])", "unknown key \"loud\""},
        MalformedCase{"ZeroTimeout", R"([{"until":"btPlay","timeout":0}])", "step 1"},
        MalformedCase{"UnknownKey", R"([{"key":"menu"}])", "step 1"},
        MalformedCase{"UnknownDump", R"([{"dump":"screen"}])", "step 1"},
        MalformedCase{"DeepNesting", std::string(50'000, '[') + std::string(50'000, ']'),
                      "deeper than 4 levels"},
        MalformedCase{"NumberBeyondADouble", R"([{"wait":1e309}])", "not valid JSON"},
        MalformedCase{"ControlCharacterInJson", "[{\"click\":\"a\nb\r\x1b[2J\"}]",
                      "not valid JSON"},
        MalformedCase{"FramesAddUp", R"([{"frames":9000000},{"wait":100000}])",
                      "step 2 {\"wait\":100000}: the script runs more than"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptDriver, UnreadableScriptFileIsAUsageErrorAtOnce) {
    const Sandbox sandbox(10);
    const std::string fifo = (sandbox.root() / "fifo").string();
    // Creating the pipe must succeed, or its case would only repeat the one for a file that does
    // not exist.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, const char*> files[] = {
        {(sandbox.root() / "none.json").string(), "cannot read the script"},
        // Endless, and never opened by a writer: both would keep the run from ending.
        {"/dev/zero", "is not a regular file"},
        {fifo, "is not a regular file"},
    };
    for (const auto& [path, message] : files) {
        SCOPED_TRACE(path);
        const RunResult run = sandbox.Run({"--headless", "--script", path});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// The steps are JSON values and not text, as these scripts are well formed and fail only when they
// run.
struct FailingCase {
    const char* name;
    json steps;
    const char* message;
};
void PrintTo(const FailingCase& c, std::ostream* out) {
    *out << c.name;
}

class FailingStep : public ::testing::TestWithParam<FailingCase> {};

TEST_P(FailingStep, StopsWithStatusOneAndSaysWhy) {
    const Sandbox sandbox(10);
    const RunResult run = sandbox.Play(GetParam().steps);
    // Status 1 sets a step that failed in the running game apart from the 2 of a script that was
    // refused.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingStep,
    ::testing::Values(
        // The tray lies under the home overlay until play is pressed.
        FailingCase{"ClickCoveredObject", Steps({Frames(60), Click("ListPiece0")}),
                    "step 2 {\"click\":\"ListPiece0\"} failed: \"ListPiece0\" is covered"},
        FailingCase{"ClickInactiveObject", Steps({Frames(2), Click("PausePanel")}),
                    "no active object is named \"PausePanel\""},
        // The play button grows in only after 0.8 s.
        FailingCase{"UntilTimesOut", Steps({Until("btPlay", 0.5)}), "time-out after 0.5 s"}),
    [](const auto& info) { return std::string(info.param.name); });

// A megabyte of name or of unterminated text is quoted in a few dozen characters.
TEST(ScriptDriver, MessagesQuoteALongValueBriefly) {
    const Sandbox sandbox(10);
    // 1 << 20 is 1,048,576 characters, far beyond the limits on the message size checked below.
    const std::string name(1 << 20, 'x');
    // The name matches nothing, so the click fails at once and the wait after its 0.1 s; both
    // messages have to quote it.
    for (const json& step : {Click(name), Until(name, 0.1)}) {
        SCOPED_TRACE(step.begin().key());
        const RunResult run = sandbox.Play(Steps({Frames(1), step}));
        // The failure output is cut to 300 characters so that a program quoting the whole name
        // does not flood the test log.
        EXPECT_EQ(run.status, 1) << run.err.substr(0, 300);
        EXPECT_NE(run.err.find("named \"xxxx"), std::string::npos) << run.err.substr(0, 300);
        EXPECT_LT(run.err.size(), 1000u);
    }
    // The string and the array are never closed, so the parser reaches the end of the text with
    // the whole name still pending.
    const RunResult broken = sandbox.PlayText("[{\"click\": \"" + name);
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find("not valid JSON"), std::string::npos) << broken.err.substr(0, 300);
    EXPECT_LT(broken.err.size(), 200u);
}

TEST(ScriptDriver, DumpHoldsTheWholeStateOnOneLineWithNothingElseOnStdout) {
    const Sandbox sandbox(8);
    const RunResult run = sandbox.Play(Steps({Dump(), Frames(3), Dump()}), {"--dump-state"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Two dumps come from the script and the third from --dump-state as the program exits.
    ASSERT_EQ(run.lines.size(), 3u) << run.out;
    for (const json& state : run.lines) {
        // A line of stdout that is not JSON would show up here as a discarded value, so this also
        // catches stray output.
        ASSERT_FALSE(state.is_discarded()) << run.out;
        for (const char* key : {"prefs", "board_view", "engine_board", "engine_score", "tray",
                                "active", "texts", "sounds_played"}) {
            EXPECT_TRUE(state.contains(key)) << key;
        }
        // A new game on an 8x8 board is eight rows of eight dots, both as drawn and as the engine
        // holds it.
        EXPECT_EQ(Rows(state["board_view"]), std::vector<std::string>(8, "........"));
        EXPECT_EQ(Rows(state["engine_board"]), std::vector<std::string>(8, "........"));
        EXPECT_EQ(state["tray"].size(), 3u);
        EXPECT_EQ(state["prefs"]["SCORE"], 0);
        EXPECT_EQ(state["texts"]["ScoreTx"], "0");
    }
    // The script starts once the main scene is up, after the loading scene's frames.
    EXPECT_EQ(run.lines[0]["scene"], "Kestrel");
    // The difference is exactly the three frames asked for, so the dump between them takes no
    // frame of its own.
    EXPECT_EQ(run.lines[1]["frame"].get<int>() - run.lines[0]["frame"].get<int>(), 3);
    // The exit dump comes after the last step, one frame later at most.
    EXPECT_GE(run.lines[2]["frame"].get<int>(), run.lines[1]["frame"].get<int>());
}

TEST(ScriptDriver, ClickAndUntilReachTheHomeOverlaysPlayButton) {
    const Sandbox sandbox(10);
    const RunResult run = sandbox.Play(Steps({Frames(1), Dump(), PressPlay(), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.lines[0]["active"], "HomePanel"));
    EXPECT_FALSE(Has(run.lines[1]["active"], "HomePanel"));
    // The game-over, pause and blocker overlays stay shut.
    EXPECT_EQ(run.lines[1]["active"].size(), 0u) << run.lines[1]["active"];
}

}  // namespace
}  // namespace plinkora::e2e
