// JSON from outside: its nesting is refused before it is parsed, a value built deeper is
// never serialised, and what a message quotes of a value is short.
#include "platform/files/OutsideJson.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using platform::OutsideJson;

// Repeats the opening text and then the closing text, so a depth of 3 gives "[[[]]]". Nothing is
// put in the middle.
std::string Nested(int depth, const std::string& open = "[", const std::string& close = "]") {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

TEST(OutsideJson, CountsNestingOutsideStringsOnly) {
    // Brackets inside strings do not count, which depends on reading escapes rightly: an escaped
    // quote keeps the string open, while an escaped backslash before a quote lets it end.
    // Neighbours do not add up, so "[] [] []" is 1. Counting stops one past the bound, however
    // deep the text goes.
    const struct {
        std::string text;
        int depth;
    } cases[] = {
        {"1", 0},
        {"[]", 1},
        {"{\"a\": [{}]}", 3},
        {"[\"[[[{{{\"]", 1},
        {"[\"a \\\" [[[\"]", 1},
        {"[\"\\\\\", [[]]]", 3},
        {"[] [] []", 1},
        {Nested(100'000), OutsideJson::kMaxDepth + 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutsideJson::NestingDepth(c.text), c.depth) << c.text.substr(0, 40);
}

TEST(OutsideJson, RefusesDeepOrBrokenTextInOneShortLine) {
    std::string error;
    EXPECT_TRUE(OutsideJson::Parse(Nested(OutsideJson::kMaxDepth), error)) << error;

    // Bytes are counted from 1: in the third text the stray brace is the ninth. The unclosed
    // string has 1 + 1048576 bytes, so its error lies at the end, at 1048578. The nested objects
    // lack an innermost value, yet the depth is what gets reported, as it is checked before
    // parsing.
    const struct {
        std::string text;
        const char* says;
    } refused[] = {
        {Nested(OutsideJson::kMaxDepth + 1), "nested deeper than 64 levels"},
        {Nested(100'000, "{\"a\":", "}"), "nested deeper than 64 levels"},
        {"{\"a\": 1,}", "a syntax error at byte 9"},
        {"", "a syntax error at byte 1"},
        {"\"" + std::string(1 << 20, 'x'), "a syntax error at byte 1048578"},
        {"[\"\xff\"]", "a syntax error at byte 3"},
    };
    for (const auto& c : refused) {
        error.clear();
        EXPECT_FALSE(OutsideJson::Parse(c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_LT(error.size(), 80u);
    }
    // The last argument replaces the default bound: two levels against an allowed one.
    EXPECT_FALSE(OutsideJson::Parse("[[1]]", error, 1));
}

TEST(OutsideJson, NeverSerialisesAValueNestedPastTheBound) {
    json deep = json::array();
    // Starts from one array and wraps it 100,000 times, hence the depth of 100,001. Depth() gives
    // the true number, whereas NestingDepth() stops just past its bound.
    for (int i = 0; i < 100'000; ++i)
        deep = json::array({std::move(deep)});
    EXPECT_EQ(OutsideJson::Depth(deep), 100'001);
    // The library writes nested values by recursion, so serialising this one could exhaust the
    // stack.
    EXPECT_FALSE(OutsideJson::Dump(deep));
    EXPECT_EQ(OutsideJson::Excerpt(deep), "[...]");

    const json fine = json::parse(R"([{"name": "A", "score": 3}])");
    EXPECT_EQ(OutsideJson::Depth(fine), 2);
    EXPECT_EQ(OutsideJson::Dump(fine), R"([{"name":"A","score":3}])");
    // Text that is not UTF-8 (a value built in code) is replaced rather than thrown on.
    EXPECT_EQ(OutsideJson::Dump(json("\xff")), "\"\xEF\xBF\xBD\"");
}

TEST(OutsideJson, QuotesAShortPieceOfALongValue) {
    const std::string huge(1 << 20, 'x');
    const std::string excerpt = OutsideJson::QuotedText(huge);
    // The limit covers the whole excerpt, with the opening quote and the dots included.
    EXPECT_LE(excerpt.size(), OutsideJson::kExcerptLimit);
    EXPECT_TRUE(excerpt.starts_with("\"xxx")) << excerpt;
    EXPECT_TRUE(excerpt.ends_with("...")) << excerpt;
    EXPECT_EQ(OutsideJson::Excerpt(json(huge)), excerpt);
    EXPECT_EQ(OutsideJson::QuotedText(std::string("btPlay")), "\"btPlay\"");
    EXPECT_EQ(OutsideJson::Excerpt(json{{"click", "btPlay"}}), R"({"click":"btPlay"})");
    EXPECT_EQ(OutsideJson::QuotedText(std::string("a\nb")), "\"a\\nb\"");

    // Never half a character: 'é' is two bytes, and the cut backs off to its start.
    std::string accents;
    for (int i = 0; i < 100; ++i)
        accents += "\xC3\xA9";
    const std::string cut = OutsideJson::QuotedText(accents, 20);
    EXPECT_LE(cut.size(), 20u);
    EXPECT_TRUE(cut.ends_with("...")) << cut;
    // Takes off the opening quote and the three dots, 4 bytes together; a shortened text has no
    // closing quote. Within a limit of 20 that leaves at most 16 bytes, or eight letters, and an
    // odd count would mean a split one.
    const std::string body = cut.substr(1, cut.size() - 4);
    EXPECT_EQ(body.size() % 2, 0u) << cut;
    EXPECT_EQ(body, accents.substr(0, body.size())) << cut;
}

}  // namespace
