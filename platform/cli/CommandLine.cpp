#include "platform/cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "platform/cli/HelpFormatter.h"
#include "platform/cli/OneLine.h"
#include "platform/cli/UsageError.h"

namespace platform {
namespace {

// A usage line lists a command's options one by one up to this width, else "[OPTIONS]".
constexpr std::size_t kSynopsisWidth = 60;

struct Entry {
    std::string name;
    // The value's word in the help; empty for a flag.
    std::string value;
    bool required = false;
    std::function<void(const std::string&)> given;
};

struct Info {
    std::vector<const CLI::Option*> order;
    std::map<const CLI::Option*, Entry> entries;
    std::string words;
    bool takesWords = false;
    bool needsCommand = false;
    std::vector<std::string> commands;
    // Where this parse's options start in the command's parse order, which CLI11 (2.1)
    // keeps from one parse to the next.
    std::size_t orderBefore = 0;
};

std::string Synopsis(const Info& info) {
    std::string options;
    for (const CLI::Option* option : info.order) {
        const Entry& entry = info.entries.at(option);
        const std::string term = entry.name + (entry.value.empty() ? "" : " " + entry.value);
        options += (options.empty() ? "" : " ") + (entry.required ? term : "[" + term + "]");
    }
    std::string synopsis = options.size() > kSynopsisWidth ? "[OPTIONS]" : options;
    const auto add = [&synopsis](const std::string& part) {
        if (!part.empty()) synopsis += (synopsis.empty() ? "" : " ") + part;
    };
    add(info.words);
    if (!info.commands.empty()) add(info.needsCommand ? "COMMAND" : "[COMMAND]");
    return synopsis;
}

// "a, b or c"
std::string Choices(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

bool LooksLikeOption(const std::string& word) {
    return word.size() > 1 && word[0] == '-';
}

}  // namespace

struct CommandLine::State {
    std::unique_ptr<CLI::App> root;
    std::shared_ptr<HelpFormatter> formatter;
    std::map<const CLI::App*, Info> info;
    bool versionAsked = false;

    void Add(CLI::App& command, CLI::Option* option, Entry entry) {
        Info& in = info[&command];
        in.order.push_back(option);
        in.entries.emplace(option, std::move(entry));
    }
};

CommandLine::CommandLine(std::string program, const std::string& about, const std::string& footer)
    : program_(std::move(program)), state_(std::make_unique<State>()) {
    State& s = *state_;
    s.root = std::make_unique<CLI::App>(about, program_);
    s.formatter = std::make_shared<HelpFormatter>([&s](const CLI::App& command) {
        const auto found = s.info.find(&command);
        return found == s.info.end() ? std::string() : Synopsis(found->second);
    });
    CLI::App& root = *s.root;
    root.formatter(s.formatter);
    root.set_help_flag("-h,--help", "show this help and exit");
    // Leftover words are told apart below, in the program's own words; and no command
    // takes a second one after it.
    root.allow_extras();
    root.require_subcommand(0, 1);
    root.footer(footer);
    s.info[&root];
    Flag(root, "--version", "show the version and exit", [&s] { s.versionAsked = true; });
}

CommandLine::~CommandLine() = default;

CommandLine::Command& CommandLine::Program() {
    return *state_->root;
}

CommandLine::Command& CommandLine::AddCommand(Command& parent, const std::string& name,
                                              const std::string& about) {
    Command& command = *parent.add_subcommand(name, about);
    command.footer(std::string());
    // CLI11 keeps a "--" for a command only while one of its positionals still waits: a
    // hidden one that takes nothing keeps it, so the words after it stay the command's.
    command.add_option("words")
        ->check(CLI::Validator([](std::string&) { return std::string("taken as it is"); }, ""))
        ->group("");
    command.validate_positionals();
    state_->info[&parent].commands.push_back(name);
    state_->info[&command];
    return command;
}

void CommandLine::NeedsCommand(Command& parent) {
    state_->info[&parent].needsCommand = true;
}

void CommandLine::Flag(Command& command, const std::string& name, const std::string& help,
                       std::function<void()> given) {
    CLI::Option* option = command.add_flag(name)->description(help);
    state_->Add(command, option,
                {name, {}, false, [given = std::move(given)](const std::string&) { given(); }});
}

void CommandLine::Value(Command& command, const std::string& name, const std::string& value,
                        const std::string& help, std::function<void(const std::string&)> given,
                        bool required) {
    // Every value is kept, so that one given twice is told as such rather than overwritten.
    CLI::Option* option =
        command.add_option(name)->description(help)->type_name(value)->multi_option_policy(
            CLI::MultiOptionPolicy::TakeAll);
    state_->Add(command, option, {name, value, required, std::move(given)});
}

void CommandLine::TakeWords(Command& command, const std::string& synopsis) {
    // In prefix mode CLI11 hands every word from the first no positional takes on to
    // remaining(), dashes and all.
    command.prefix_command();
    Info& info = state_->info[&command];
    info.takesWords = true;
    info.words = synopsis;
}

CommandLine::Outcome CommandLine::Parse(const std::vector<std::string>& args) {
    path_.clear();
    words_.clear();
    help_.clear();
    state_->versionAsked = false;
    for (auto& [command, info] : state_->info)
        info.orderBefore = command->parse_order().size();
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        state_->root->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        help_ = state_->root->help();
        return Outcome::Help;
    } catch (const CLI::ArgumentMismatch& e) {
        // CLI11 takes any word as an option's value, so it runs short only at the end.
        if (!args.empty() && LooksLikeOption(args.back())) {
            throw UsageError(args.back().substr(0, args.back().find('=')) + " needs a value");
        }
        throw UsageError(e.what());
    } catch (const CLI::ParseError& e) {
        throw UsageError(e.what());
    }
    const Command* command = state_->root.get();
    while (command != nullptr) {
        Check(*command);
        if (state_->versionAsked) return Outcome::Version;
        // A command named after "--" is parsed but not listed as named: it counts all the same.
        const std::vector<const Command*> named =
            command->get_subcommands([](const Command* sub) { return sub->count() > 0; });
        const Info& info = state_->info.at(command);
        if (named.empty() && info.needsCommand) {
            throw UsageError(path_.empty() ? "missing command (see --help)"
                                           : Where() + ": expected " + Choices(info.commands));
        }
        command = named.empty() ? nullptr : named.front();
        if (command != nullptr) path_.push_back(command->get_name());
    }
    return Outcome::Run;
}

void CommandLine::Check(const Command& command) {
    const Info& info = state_->info.at(&command);
    std::vector<std::string> left = command.remaining();
    // Each "--" that ended the options is there too, but not counted.
    std::size_t marks = left.size() - command.remaining_size();
    if (info.takesWords) {
        if (marks > 0 && !left.empty() && left.front() == "--") left.erase(left.begin());
        words_ = left;
        left.clear();
    }
    bool afterMark = false;
    for (const std::string& word : left) {
        if (word == "--" && marks > 0) {
            --marks;
            afterMark = true;
            continue;
        }
        const bool option = LooksLikeOption(word) && !afterMark;
        if (path_.empty()) {
            throw UsageError(std::string(option ? "unknown option '" : "unknown command '") + word +
                             "' (see --help)");
        }
        if (!info.commands.empty()) {
            throw UsageError(Where() + ": expected " + Choices(info.commands) + ", not '" + word +
                             "'");
        }
        throw UsageError(std::string(option ? "unknown option '" : "unexpected argument '") + word +
                         "'; usage: " + program_ + " " + Where() +
                         (Synopsis(info).empty() ? "" : " " + Synopsis(info)));
    }
    std::set<const CLI::Option*> done;
    const std::vector<CLI::Option*>& order = command.parse_order();
    for (std::size_t i = std::min(info.orderBefore, order.size()); i < order.size(); ++i) {
        const CLI::Option* option = order[i];
        const auto found = info.entries.find(option);
        if (found == info.entries.end() || !done.insert(option).second) continue;
        const Entry& entry = found->second;
        if (option->count() > 1) throw UsageError(entry.name + " given twice");
        const std::string& value = option->results().front();
        // CLI11 gives a flag "true", or the value of "--flag=value".
        if (entry.value.empty() && value != "true") {
            throw UsageError(entry.name + " takes no value");
        }
        entry.given(value);
    }
    for (const CLI::Option* option : info.order) {
        const Entry& entry = info.entries.at(option);
        if (entry.required && option->count() == 0) {
            throw UsageError("missing option " + entry.name);
        }
    }
}

std::string CommandLine::Where() const {
    std::string where;
    for (const std::string& name : path_)
        where += (where.empty() ? "" : " ") + name;
    return where;
}

std::string CommandLine::ErrorLine(std::string_view message) const {
    return program_ + ": " + OneLine(message) + "\n";
}

}  // namespace platform
