#include "platform/files/OutsideJson.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {
namespace {

using nlohmann::json;

// Cut at limit bytes, backing off to the start of a UTF-8 character, and marked.
std::string Cut(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t end = limit >= 3 ? limit - 3 : 0;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80)
        --end;
    text.resize(end);
    return text + "...";
}

}  // namespace

int OutsideJson::NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char ch : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (ch == '\\') {
                escaped = true;
            } else if (ch == '"') {
                inString = false;
            }
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) break;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return deepest;
}

std::optional<json> OutsideJson::Parse(std::string_view text, std::string& error, int maxDepth) {
    if (NestingDepth(text, maxDepth) > maxDepth) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& bad) {
        // The library's own message quotes what it last read, which may be the whole text.
        error = "a syntax error at byte " + std::to_string(bad.byte);
    } catch (const json::out_of_range&) {
        error = "a number too large to hold";
    } catch (const json::exception&) {
        error = "not JSON";
    }
    return std::nullopt;
}

int OutsideJson::Depth(const json& value) {
    int deepest = 0;
    std::vector<std::pair<const json*, int>> pending{{&value, 0}};
    while (!pending.empty()) {
        const auto [at, depth] = pending.back();
        pending.pop_back();
        if (!at->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const json& child : *at)
            pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

std::optional<std::string> OutsideJson::Dump(const json& value, int maxDepth) {
    if (Depth(value) > maxDepth) return std::nullopt;
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string OutsideJson::Excerpt(const json& value, std::size_t limit) {
    if (value.is_string()) return QuotedText(value.get_ref<const std::string&>(), limit);
    // Anything structured here was parsed within the bound; a deeper value is named only.
    if (Depth(value) > kMaxDepth) return value.is_array() ? "[...]" : "{...}";
    return Cut(value.dump(-1, ' ', false, json::error_handler_t::replace), limit);
}

std::string OutsideJson::QuotedText(std::string_view text, std::size_t limit) {
    // Only what can be shown is quoted: a megabyte of text costs no megabyte of message.
    const bool longer = text.size() > limit;
    std::string quoted = json(std::string(text.substr(0, longer ? limit : text.size())))
                             .dump(-1, ' ', false, json::error_handler_t::replace);
    return longer ? Cut(std::move(quoted), limit) : quoted;
}

}  // namespace platform
