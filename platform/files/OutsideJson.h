#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// JSON from outside the program, parsed and written back within bounds. The nesting of the
// text is counted before anything is built, so that no later step (the parser, the
// destructor, a serialiser, a message quoting a value) recurses through a hostile depth;
// every refusal is one line.
class OutsideJson {
public:
    // Far more than any document of the game needs, and a trivial depth for a serialiser.
    static constexpr int kMaxDepth = 64;
    // How much of a value a message quotes.
    static constexpr std::size_t kExcerptLimit = 80;

    // How deep arrays and objects nest in the text, counted without parsing it; counting
    // stops once the depth passes limit.
    static int NestingDepth(std::string_view text, int limit = kMaxDepth);
    // The document, or nullopt with error set: "nested deeper than 64 levels" or "a syntax
    // error at byte 17".
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error,
                                               int maxDepth = kMaxDepth);
    // How deep a built value nests, found without recursion.
    static int Depth(const nlohmann::json& value);
    // The value as compact JSON text, or nullopt when it nests deeper than maxDepth (a value
    // that was not parsed here). Text that is not UTF-8 is replaced, never thrown on.
    static std::optional<std::string> Dump(const nlohmann::json& value, int maxDepth = kMaxDepth);
    // The value as JSON text for a message, cut to at most limit bytes with "..." (never in
    // the middle of a UTF-8 character).
    static std::string Excerpt(const nlohmann::json& value, std::size_t limit = kExcerptLimit);
    // Plain text the same way, as a JSON string in quotes (control characters escaped).
    static std::string QuotedText(std::string_view text, std::size_t limit = kExcerptLimit);
};

}  // namespace platform
