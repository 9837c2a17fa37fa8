#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The options of one command: "--name value" pairs and bare "--flag"s, each given at most once.
class CliArguments {
public:
    struct Option {
        std::string_view name;  // without the leading "--"
        bool takesValue;
    };

    // args are the words after the command. Throws CliUsageError for an unknown or repeated
    // option, a missing value or a stray word.
    CliArguments(const std::vector<std::string>& args, const std::vector<Option>& options);

    bool Has(std::string_view name) const;
    // The value of a required option; throws CliUsageError when it is absent.
    const std::string& Text(std::string_view name) const;
    // A whole decimal number in [min, max]; throws CliUsageError otherwise.
    std::int64_t Integer(std::string_view name, std::int64_t min, std::int64_t max) const;
    std::uint64_t Unsigned(std::string_view name) const;

private:
    std::map<std::string, std::string, std::less<>> values_;
};
