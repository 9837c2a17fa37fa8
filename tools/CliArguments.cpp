/*
 * Keeps the options of one command as strings keyed by name and turns them into numbers only when
 * a command asks. Both numeric readers fetch their string through Text, so a missing option and a
 * malformed number are each reported as a UsageError that names the option.
 */
#include "tools/CliArguments.h"

#include <charconv>

#include "platform/cli/UsageError.h"

void CliArguments::Set(const CliOption& option, std::string value) {
    values_[std::string(option.name)] = std::move(value);
}

bool CliArguments::Has(const CliOption& option) const {
    return values_.find(option.name) != values_.end();
}

const std::string& CliArguments::Text(const CliOption& option) const {
    auto it = values_.find(option.name);
    if (it == values_.end())
        throw platform::UsageError("missing option " + std::string(option.name));
    return it->second;
}

std::int64_t CliArguments::Integer(const CliOption& option, std::int64_t min,
                                   std::int64_t max) const {
    const std::string& text = Text(option);
    const std::string name(option.name);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole text: "12x" stops at the x and is refused here. Too many
    // digits are still consumed to the end, so an overflow passes this test and reaches the range
    // message below.
    if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size()) {
        throw platform::UsageError(name + ": '" + text + "' is not a whole number");
    }
    // On overflow from_chars leaves value at 0, which may lie inside [min, max], so the error code
    // has to be tested as well.
    if (error == std::errc::result_out_of_range || value < min || value > max) {
        throw platform::UsageError(name + ": " + text + " is outside " + std::to_string(min) +
                                   ".." + std::to_string(max));
    }
    return value;
}

std::uint64_t CliArguments::Unsigned(const CliOption& option) const {
    const std::string& text = Text(option);
    const std::string name(option.name);
    std::uint64_t value = 0;
    // For an unsigned type from_chars takes no minus sign, so "-1" is an invalid argument and does
    // not wrap to a huge number.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size()) {
        throw platform::UsageError(name + ": '" + text + "' is not a whole number of 0 or more");
    }
    if (error == std::errc::result_out_of_range) {
        throw platform::UsageError(name + ": " + text + " is too large");
    }
    return value;
}
