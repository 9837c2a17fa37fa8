/*
 * Turns the words after a command into a lookup table of options and reads them back as text or
 * numbers. The constructor does the checks that need the whole word list, while the getters check
 * presence, number format and range when a value is asked for. Each failure is thrown as a
 * CliUsageError.
 */
#include "tools/CliArguments.h"

#include <charconv>

#include "tools/CliUsageError.h"

namespace {

std::string Flag(std::string_view name) {
    return "--" + std::string(name);
}

}  // namespace

CliArguments::CliArguments(const std::vector<std::string>& args,
                           const std::vector<Option>& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // The length test also rejects a bare "--", which has no name.
        if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
            throw CliUsageError("unexpected argument '" + word + "'");
        }
        std::string_view name = std::string_view(word).substr(2);
        const Option* option = nullptr;
        for (const Option& candidate : options) {
            if (candidate.name == name) option = &candidate;
        }
        if (option == nullptr)
            throw CliUsageError("unknown option '" + word + "' for this command");
        if (values_.count(name) != 0) throw CliUsageError("option '" + word + "' given twice");
        std::string value;
        if (option->takesValue) {
            if (i + 1 >= args.size()) throw CliUsageError("option '" + word + "' needs a value");
            // The next word is taken whatever it looks like, so a value may start with a dash, as
            // in -5. The increment keeps the loop from reading it as an option.
            value = args[++i];
        }
        // A bare flag is stored with an empty value; its presence is what Has reports.
        values_.emplace(std::string(name), std::move(value));
    }
}

bool CliArguments::Has(std::string_view name) const {
    return values_.find(name) != values_.end();
}

// The reference points into the table and lasts as long as this object.
const std::string& CliArguments::Text(std::string_view name) const {
    auto it = values_.find(name);
    if (it == values_.end()) throw CliUsageError("missing option " + Flag(name));
    return it->second;
}

std::int64_t CliArguments::Integer(std::string_view name, std::int64_t min,
                                   std::int64_t max) const {
    const std::string& text = Text(name);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text rejects trailing characters: "12x" stops at the x.
    if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size()) {
        throw CliUsageError(Flag(name) + ": '" + text + "' is not a whole number");
    }
    // An overflowing number leaves value at 0, which could lie inside the range, so the error code
    // is tested along with the limits.
    if (error == std::errc::result_out_of_range || value < min || value > max) {
        throw CliUsageError(Flag(name) + ": " + text + " is outside " + std::to_string(min) + ".." +
                            std::to_string(max));
    }
    return value;
}

std::uint64_t CliArguments::Unsigned(std::string_view name) const {
    const std::string& text = Text(name);
    std::uint64_t value = 0;
    // For an unsigned target from_chars accepts no minus sign, so "-1" is refused as invalid
    // rather than wrapping to a large number.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size()) {
        throw CliUsageError(Flag(name) + ": '" + text + "' is not a whole number of 0 or more");
    }
    if (error == std::errc::result_out_of_range) {
        throw CliUsageError(Flag(name) + ": " + text + " is too large");
    }
    return value;
}
