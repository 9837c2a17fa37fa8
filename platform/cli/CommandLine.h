#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}  // namespace CLI

namespace platform {

// One program's command line, read by CLI11 with the conventions both programs keep: -h and
// --help on the program and on each of its commands, --version, "--opt value" and
// "--opt=value", "--" ending the options, help within 80 columns, and every error one line
// for the program's name to lead. An option is declared once, with what it does; a parse
// runs that in the order the options were given, after the checks every option shares: given
// twice, a value for a flag, a value missing, an option or word nobody takes.
class CommandLine {
public:
    using Command = CLI::App;
    enum class Outcome { Run, Help, Version };

    // program is the name errors and usage lines show, whatever path started the program;
    // about opens its help and footer closes it.
    CommandLine(std::string program, const std::string& about, const std::string& footer = {});
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    Command& Program();
    Command& AddCommand(Command& parent, const std::string& name, const std::string& about);
    // The parse fails unless one of parent's commands is named.
    void NeedsCommand(Command& parent);

    void Flag(Command& command, const std::string& name, const std::string& help,
              std::function<void()> given);
    // An option with a value, shown as value in the help (FILE, 8|10). given converts it and
    // throws UsageError for a value it refuses; a required option left out fails the parse.
    void Value(Command& command, const std::string& name, const std::string& value,
               const std::string& help, std::function<void(const std::string&)> given,
               bool required = false);
    // The command takes words after its options just as they are, a word that starts with a
    // dash too (a key "--odd", a value -3). Until the first plain word -h or --help still asks
    // for the command's help, and a "--" there ends the options. synopsis names the words in
    // the help ("KEY int|float|string VALUE").
    void TakeWords(Command& command, const std::string& synopsis);

    // Reads args, the words after the program's name, as if nothing had been read before.
    // Throws UsageError with the line to show.
    Outcome Parse(const std::vector<std::string>& args);
    // After a parse: the commands named, outermost first ("prefs", "set"), and the words the
    // last one took.
    const std::vector<std::string>& Path() const { return path_; }
    const std::vector<std::string>& Words() const { return words_; }
    // After a Help outcome: the help of the last command named, or of the program.
    const std::string& HelpText() const { return help_; }

    // "program: message" and a line break, the message kept to one line.
    std::string ErrorLine(std::string_view message) const;

private:
    struct State;

    void Check(const Command& command);
    std::string Where() const;

    std::string program_;
    std::unique_ptr<State> state_;
    std::vector<std::string> path_;
    std::vector<std::string> words_;
    std::string help_;
};

}  // namespace platform
