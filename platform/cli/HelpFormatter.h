#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The help of a program or one of its commands, within 80 columns whatever its texts: the
// description, a usage line, the options with their values, the commands below (a command's
// own commands listed by their full path, so the program's help shows every one) and the
// footer, each description broken at spaces to the width.
class HelpFormatter : public CLI::Formatter {
public:
    static constexpr std::size_t kWidth = 80;
    // Where descriptions start; a longer option or command puts its description below.
    static constexpr std::size_t kColumn = 28;

    // What follows a command's path in its usage line ("--board ROWS [--score S]").
    using Synopsis = std::function<std::string(const CLI::App&)>;

    explicit HelpFormatter(Synopsis synopsis);

    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override;

    // text broken at spaces into lines of at most width columns, each line break in it kept;
    // a word longer than width stands alone on its line.
    static std::vector<std::string> Wrap(std::string_view text, std::size_t width);

private:
    // A term and its description: the description at kColumn, or from the next line on when
    // the term reaches it.
    static std::string Row(const std::string& term, const std::string& description);
    std::string Commands(const CLI::App& app, const std::string& prefix) const;

    Synopsis synopsis_;
};

}  // namespace platform
