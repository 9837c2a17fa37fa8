/*
 * Checks how help text is broken into lines, first through Wrap alone and then through the whole
 * help of a CLI11 app. The app is given texts that are too long in every part, so that each part
 * has to wrap.
 */
#include "platform/cli/HelpFormatter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::HelpFormatter;
using Lines = std::vector<std::string>;

TEST(HelpFormatter, WrapsAtSpacesKeepingLineBreaks) {
    struct Case {
        std::string text;
        std::size_t width;
        Lines lines;
    };
    // The width counts the last column: "one two three" has 13 characters and fits in 13. Runs of
    // spaces shrink to one, an empty line in the middle stays, and a word longer than the width
    // gets a line of its own, uncut.
    const Case cases[] = {
        {"", 10, {}},
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 13, {"one two three"}},
        {"a\n\nb c", 3, {"a", "", "b c"}},
        {"  spaced   out  ", 20, {"spaced out"}},
        {"tiny unbreakable-word end", 8, {"tiny", "unbreakable-word", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HelpFormatter::Wrap(c.text, c.width), c.lines);
    }
}

// Long descriptions, a name that reaches the description column and a long usage line all
// stay within 80 columns.
TEST(HelpFormatter, EveryLineFitsEightyColumns) {
    // The space at index 70 leaves words of 70 and 79 characters, each short enough for a line but
    // not both together.
    CLI::App app(std::string(150, 'd').replace(70, 1, " "), "program");
    auto formatter = std::make_shared<HelpFormatter>([](const CLI::App& command) {
        return command.get_name() == "program" ? std::string(60, 's') + " " + std::string(30, 's')
                                               : std::string();
    });
    app.formatter(formatter);
    const std::string words =
        "every word of this description is short but there are a great many of them in a row";
    app.add_option("--a-rather-long-option-name")->type_name("VALUE")->description(words);
    app.add_flag("--short")->description(words + " " + words);
    app.add_subcommand("sub", words);
    app.footer(words + "\n" + words);
    const std::string help = app.help();
    std::size_t start = 0;
    int lines = 0;
    // end is the position of the line break, so end - start is the line's length without it.
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
        EXPECT_LE(end - start, HelpFormatter::kWidth) << help.substr(start, end - start);
        ++lines;
    }
    EXPECT_GT(lines, 20) << help;
    EXPECT_NE(help.find("\n  --a-rather-long-option-name VALUE\n" +
                        std::string(HelpFormatter::kColumn, ' ') + "every word"),
              std::string::npos)
        << help;
    // "  --short" takes 9 characters, so the padding fills the rest up to the description column.
    // The long name above passes that column, so its description starts on the next line.
    EXPECT_NE(
        help.find("\n  --short" + std::string(HelpFormatter::kColumn - 9, ' ') + "every word"),
        std::string::npos)
        << help;
}

}  // namespace
