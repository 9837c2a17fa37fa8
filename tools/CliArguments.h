#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// An option of plinkora-cli: its name, the word its value shows as in the help (none for a
// flag) and its help.
struct CliOption {
    std::string_view name;
    const char* value;
    const char* help;
};

// The options one command was given, by name.
class CliArguments {
public:
    void Set(const CliOption& option, std::string value);

    bool Has(const CliOption& option) const;
    // The value of a required option; throws UsageError when it is absent.
    const std::string& Text(const CliOption& option) const;
    // A whole decimal number in [min, max]; throws UsageError otherwise.
    std::int64_t Integer(const CliOption& option, std::int64_t min, std::int64_t max) const;
    std::uint64_t Unsigned(const CliOption& option) const;

private:
    std::map<std::string, std::string, std::less<>> values_;
};
