#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PrefsBackend.h"

namespace plinkora {

// `plinkora prefs list | get KEY | set KEY TYPE VALUE | delete KEY` on one store.
class PrefsCommand {
public:
    enum class Action { List, Get, Set, Delete };

    // words start with "prefs". Throws UsageError for a wrong action, word count, type or value.
    static PrefsCommand Parse(const std::vector<std::string>& words);

    Action action() const { return action_; }
    // Whether the command changes the store (and so needs one that can be written).
    bool Writes() const { return action_ == Action::Set || action_ == Action::Delete; }

    // Prints to out, explains a failure on err in one line; the exit status: 0 done, 1 no
    // such key.
    int Run(platform::PrefsBackend& store, std::ostream& out, std::ostream& err) const;

    // A key or value on one list line: backslash, tab, newline and other control bytes escaped.
    static std::string Escape(std::string_view text);

private:
    Action action_ = Action::List;
    std::string key_;
    platform::PrefValue value_;
};

}  // namespace plinkora
