/*
 * Builds a help page as one string, part by part, when CLI11 calls make_help. The synopsis_
 * callback tells what follows a name, and each part goes through a helper: Paragraphs for free
 * text, Hanging for the usage line, Row for a term with its description. These three break lines
 * through Wrap, so the width rule lives in one place.
 */
#include "platform/cli/HelpFormatter.h"

#include <utility>

namespace platform {
namespace {

// Text within the width, its line breaks kept.
std::string Paragraphs(std::string_view text) {
    std::string out;
    for (const std::string& line : HelpFormatter::Wrap(text, HelpFormatter::kWidth))
        out += line + "\n";
    return out;
}

// One line within the width, what does not fit on the next lines, indented by hang.
std::string Hanging(const std::string& text, std::size_t hang) {
    // Wrapped twice, since later lines lose hang columns: with hang 7 the first line gets 80 and
    // the rest 73.
    const std::vector<std::string> first = HelpFormatter::Wrap(text, HelpFormatter::kWidth);
    if (first.empty()) return {};
    std::string out = first.front() + "\n";
    std::string rest;
    for (std::size_t i = 1; i < first.size(); ++i) {
        if (i > 1) rest += ' ';
        rest += first[i];
    }
    for (const std::string& line : HelpFormatter::Wrap(rest, HelpFormatter::kWidth - hang))
        out += std::string(hang, ' ') + line + "\n";
    return out;
}

}  // namespace

// synopsis must hold a callable: it is called unchecked, and an empty std::function throws.
HelpFormatter::HelpFormatter(Synopsis synopsis) : synopsis_(std::move(synopsis)) {}

std::vector<std::string> HelpFormatter::Wrap(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view paragraph = text.substr(start, end - start);
        std::string line;
        while (!paragraph.empty()) {
            const std::size_t space = paragraph.find(' ');
            const std::string_view word = paragraph.substr(0, space);
            // The last word needs its own case: npos + 1 is 0, so substr would return the same
            // paragraph forever.
            paragraph =
                space == std::string_view::npos ? std::string_view() : paragraph.substr(space + 1);
            if (word.empty()) continue;
            // The 1 is the joining space: at width 10, "hello" and "world" need 11 and are split.
            if (!line.empty() && line.size() + 1 + word.size() > width) {
                lines.push_back(line);
                line.clear();
            }
            if (!line.empty()) line += ' ';
            line += word;
        }
        // A blank line is kept when a line break ends it, but not at the end of the text: "a\n\nb"
        // gives three lines, "a\n" one and "" none.
        if (!line.empty() || end < text.size()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string HelpFormatter::Row(const std::string& term, const std::string& description) {
    std::string out = "  " + term;
    const std::vector<std::string> lines = Wrap(description, kWidth - kColumn);
    if (lines.empty()) return out + "\n";
    // At least one space must separate the two: a term of 25 characters still shares its line (2 +
    // 25 + 1 = 28), one of 26 does not.
    if (out.size() + 1 > kColumn) {
        out += "\n" + std::string(kColumn, ' ');
    } else {
        out.resize(kColumn, ' ');
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i > 0 ? "\n" + std::string(kColumn, ' ') : "") + lines[i];
    return out + "\n";
}

std::string HelpFormatter::Commands(const CLI::App& app, const std::string& prefix) const {
    std::string out;
    for (const CLI::App* command : app.get_subcommands({})) {
        const std::string path = prefix + command->get_name();
        // A command with commands of its own gets no row; its path only becomes the prefix of
        // theirs.
        if (!command->get_subcommands({}).empty()) {
            out += Commands(*command, path + " ");
            continue;
        }
        const std::string synopsis = synopsis_(*command);
        out += Row(path + (synopsis.empty() ? "" : " " + synopsis), command->get_description());
    }
    return out;
}

std::string HelpFormatter::make_help(const CLI::App* app, std::string name,
                                     CLI::AppFormatMode /*mode*/) const {
    std::string out;
    if (!app->get_description().empty()) out += Paragraphs(app->get_description()) + "\n";
    const std::string synopsis = synopsis_(*app);
    out += Hanging("Usage: " + name + (synopsis.empty() ? "" : " " + synopsis), 7);

    out += "\nOptions:\n";
    for (const CLI::Option* option : app->get_options()) {
        // CLI11 hides an option by giving it an empty group; positionals belong to the synopsis.
        if (option->get_positional() || option->get_group().empty()) continue;
        std::string term = option->get_name(false, true);
        // A type size of 0 marks a flag, which has no value to show.
        if (option->get_type_size() != 0 && !option->get_type_name().empty())
            term += " " + option->get_type_name();
        out += Row(term, option->get_description());
    }
    if (!app->get_subcommands({}).empty()) out += "\nCommands:\n" + Commands(*app, "");
    if (!app->get_footer().empty()) out += "\n" + Paragraphs(app->get_footer());
    return out;
}

}  // namespace platform
