/*
 * Runs one small command line, built by Tool, through the parser and checks what comes out: the
 * outcome, the path of commands, the leftover words, the help text or the message of the refusal.
 * Tool's option callbacks append to said_, which shows which options acted and in what order. Most
 * cases are table rows with a Tool of their own, so nothing carries over between them. One test
 * keeps a single Tool on purpose, to show that a parse leaves no trace in the next.
 */
#include "platform/cli/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cli/UsageError.h"

namespace {

using platform::CommandLine;
using Words = std::vector<std::string>;

// A small program: a flag and a number of its own, a command with a required option and a
// flag, and a command of commands whose one command takes words.
class Tool {
public:
    Tool() : line_("tool", "A tool.") {
        CommandLine::Command& program = line_.Program();
        // The callbacks hold this, so a Tool has to stay where it was built: those of a copy would
        // still write to the first one's said_.
        line_.Flag(program, "--quiet", "say less", [this] { said_.push_back("quiet"); });
        line_.Value(program, "--level", "N", "how loud", [this](const std::string& v) {
            // find_first_not_of finds nothing in an empty string, so emptiness needs its own test.
            // What is thrown here comes out of Parse as the usage error.
            if (v.find_first_not_of("0123456789") != std::string::npos || v.empty())
                throw platform::UsageError("--level: '" + v + "' is not a level");
            said_.push_back("level=" + v);
        });
        CommandLine::Command& show = line_.AddCommand(program, "show", "show one");
        // The true at the end makes --name required: show without it is refused with "missing
        // option --name".
        line_.Value(
            show, "--name", "X", "which",
            [this](const std::string& v) { said_.push_back("name=" + v); }, true);
        line_.Flag(show, "--all", "every one", [this] { said_.push_back("all"); });
        CommandLine::Command& store = line_.AddCommand(program, "store", "the store");
        // Store alone is refused with "store: expected get". The program is not marked this way,
        // so options without a command are a complete line.
        line_.NeedsCommand(store);
        line_.TakeWords(line_.AddCommand(store, "get", "one value"), "KEY");
    }

    CommandLine::Outcome Parse(const Words& args) { return line_.Parse(args); }
    // The message of the usage error args give, or "" when they are taken.
    std::string Refusal(const Words& args) {
        // Only a UsageError counts as a refusal; another exception goes through and fails the
        // test.
        try {
            line_.Parse(args);
        } catch (const platform::UsageError& e) {
            return e.what();
        }
        return "";
    }

    CommandLine line_;
    Words said_;
};

TEST(CommandLine, RunsWhatEachOptionDoesInTheOrderGiven) {
    struct Case {
        Words args;
        Words said;
        Words path;
    };
    // The rows mix "--level=3" with "--level 3", and place "--" before a command, which is still
    // found after it. With no command given the path is empty.
    const Case cases[] = {
        {{"--level=3", "show", "--name", "a"}, {"level=3", "name=a"}, {"show"}},
        {{"--level", "3", "--quiet", "show", "--all", "--name=b"},
         {"level=3", "quiet", "all", "name=b"},
         {"show"}},
        {{"--quiet", "--"}, {"quiet"}, {}},
        {{"--", "show", "--name", "c"}, {"name=c"}, {"show"}},
        {{"store", "get", "k"}, {}, {"store", "get"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // said_ only grows, so each row needs a new Tool.
        Tool tool;
        EXPECT_EQ(tool.Parse(c.args), CommandLine::Outcome::Run);
        EXPECT_EQ(tool.said_, c.said);
        EXPECT_EQ(tool.line_.Path(), c.path);
    }
}

TEST(CommandLine, RefusesInOneLineInTheProgramsWords) {
    struct Case {
        Words args;
        const char* message;
    };
    // The whole message is compared. Unknown words at the program's level point to --help, while
    // those after show print that command's usage. A repeated option is caught even when its two
    // uses are spelled differently, as in "--level=3 --level 4".
    const Case cases[] = {
        {{"--level"}, "--level needs a value"},
        {{"--level="}, "--level needs a value"},
        {{"show", "--name"}, "--name needs a value"},
        {{"--level=3", "--level", "4"}, "--level given twice"},
        {{"--quiet", "--quiet"}, "--quiet given twice"},
        {{"--quiet=yes"}, "--quiet takes no value"},
        {{"show", "--name", "a", "--all=1"}, "--all takes no value"},
        {{"--nope"}, "unknown option '--nope' (see --help)"},
        {{"-x"}, "unknown option '-x' (see --help)"},
        {{"frob"}, "unknown command 'frob' (see --help)"},
        {{"show"}, "missing option --name"},
        {{"show", "--name", "a", "extra"},
         "unexpected argument 'extra'; usage: tool show --name X [--all]"},
        {{"show", "--name", "a", "--bad"},
         "unknown option '--bad'; usage: tool show --name X [--all]"},
        // The program's own options and commands are not the command's.
        {{"show", "--name", "a", "store"},
         "unexpected argument 'store'; usage: tool show --name X [--all]"},
        {{"show", "--name", "a", "--level", "2"},
         "unknown option '--level'; usage: tool show --name X [--all]"},
        // After "--" the words are the command's still, and none of them is an option.
        {{"show", "--name", "a", "--", "--all"},
         "unexpected argument '--all'; usage: tool show --name X [--all]"},
        {{"show", "--", "--version"},
         "unexpected argument '--version'; usage: tool show --name X [--all]"},
        {{"store"}, "store: expected get"},
        {{"store", "put"}, "store: expected get, not 'put'"},
        {{"--level", "x", "show"}, "--level: 'x' is not a level"},
        // A value that starts with a dash is still the option's value.
        {{"--quiet", "--level", "-1x"}, "--level: '-1x' is not a level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(Tool().Refusal(c.args), c.message);
    }
}

TEST(CommandLine, WordsAreTakenAsTheyAreAfterTheCommandsOptions) {
    struct Case {
        Words args;
        Words words;
    };
    // Options end at the first word that is not one of get's own: after -x, even --help and "--"
    // are kept as words. A "--" that comes before the first word is dropped, so "-- -h" leaves
    // just "-h".
    const Case cases[] = {
        {{"store", "get", "--", "-h"}, {"-h"}},
        {{"store", "get", "-x", "k", "--help", "--"}, {"-x", "k", "--help", "--"}},
        {{"store", "get", "k", "-3", "show"}, {"k", "-3", "show"}},
        {{"store", "get"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Tool tool;
        ASSERT_EQ(tool.Parse(c.args), CommandLine::Outcome::Run);
        EXPECT_EQ(tool.line_.Words(), c.words);
    }
}

TEST(CommandLine, HelpOfTheProgramOrOfTheLastCommandNamedAndTheVersion) {
    struct Case {
        Words args;
        const char* usage;
    };
    // Each usage is a fragment that has to occur somewhere in the help text. In the last row -h
    // stands before any word of get, so it still asks for help.
    const Case cases[] = {
        {{"-h"}, "Usage: tool [--version] [--quiet] [--level N] [COMMAND]\n"},
        {{"--level", "3", "--help", "--quiet"}, "\nOptions:\n  -h,--help "},
        {{"show", "--help"}, "Usage: tool show --name X [--all]\n"},
        {{"store", "-h"}, "Usage: tool store COMMAND\n"},
        {{"store", "get", "-h", "k"}, "Usage: tool store get KEY\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Tool tool;
        ASSERT_EQ(tool.Parse(c.args), CommandLine::Outcome::Help);
        EXPECT_NE(tool.line_.HelpText().find(c.usage), std::string::npos) << tool.line_.HelpText();
        // Asking for help keeps the other options from acting, those before it too: "--level 3
        // --help --quiet" records nothing.
        EXPECT_TRUE(tool.said_.empty());
    }
    EXPECT_EQ(Tool().Parse({"--version"}), CommandLine::Outcome::Version);
    // The program's help lists every command by its path, a command's own commands too.
    Tool tool;
    tool.Parse({"--help"});
    // The line break and two spaces tie the match to the start of a list entry, so a usage line
    // cannot satisfy it.
    EXPECT_NE(tool.line_.HelpText().find("\n  show --name X [--all]"), std::string::npos);
    EXPECT_NE(tool.line_.HelpText().find("\n  store get KEY"), std::string::npos);
}

// A program reads many command lines with one parser (the fuzzers do): each as if it were
// the first, whatever the one before held.
TEST(CommandLine, EachParseStartsAfresh) {
    Tool tool;
    ASSERT_EQ(tool.Parse({"show", "--name", "a", "--all"}), CommandLine::Outcome::Run);
    // A refused line comes between the good ones, so the state left by a failed parse has to be
    // cleared as well.
    EXPECT_EQ(tool.Refusal({"show", "--name", "b", "--name", "c"}), "--name given twice");
    EXPECT_EQ(tool.Parse({"--version"}), CommandLine::Outcome::Version);
    // said_ belongs to the Tool and not to the parser, so the test empties it itself.
    tool.said_.clear();
    // --all was also given in the first parse; if that were remembered, this line would be refused
    // as "--all given twice".
    ASSERT_EQ(tool.Parse({"--level", "2", "show", "--all", "--name", "d"}),
              CommandLine::Outcome::Run);
    EXPECT_EQ(tool.said_, (Words{"level=2", "all", "name=d"}));
    EXPECT_EQ(tool.line_.Path(), Words{"show"});
    tool.said_.clear();
    ASSERT_EQ(tool.Parse({"store", "get", "k"}), CommandLine::Outcome::Run);
    EXPECT_EQ(tool.said_, Words{});
    EXPECT_EQ(tool.line_.Words(), Words{"k"});
    // --name was given in earlier parses, yet it counts as missing here: the check for required
    // options starts over too.
    EXPECT_EQ(tool.Refusal({"show"}), "missing option --name");
}

TEST(CommandLine, AnErrorLineLeadsWithTheProgramsNameAndStaysOneLine) {
    // The line break, the escape and the delete character each become one '?', while the printable
    // "[2J" stays. Left as it was, the escape would make a terminal clear its screen. The only
    // line break is the one at the end.
    EXPECT_EQ(Tool().line_.ErrorLine("bad\nline\x1b[2J\x7f"), "tool: bad?line?[2J?\n");
}

}  // namespace
