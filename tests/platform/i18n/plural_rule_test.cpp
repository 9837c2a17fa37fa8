/*
 * Checks that gettext plural headers are parsed into a rule that maps a count to a form number.
 * Accepted headers are parsed once and then asked for the form of one count after another. The
 * other tests cover the rule that holds when no header was parsed, and headers for which Parse
 * must return an empty optional.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/i18n/PluralRule.h"

namespace platform {
namespace {

struct Rule {
    const char* name;
    const char* header;
    int forms;
    // The form for n = 0, 1, 2, ... in order.
    std::vector<int> expected;
};

TEST(PluralRule, PicksTheFormEachLanguagesRuleSays) {
    // Polish must stay at index 4, as the checks after the loop pick it by position. In its row 12
    // gives form 2: 12%10 is 2, but 12%100 is neither below 10 nor at least 20; 22 passes both and
    // gives form 1. In the arithmetic row n = 0 wraps n-1 to a huge unsigned number, so the not
    // yields 0 and the other branch gives (0+4)/4%3 = 1.
    const Rule rules[] = {
        {"English, German, Spanish", "nplurals=2; plural=(n != 1);", 2, {1, 0, 1, 1}},
        {"French, Brazilian Portuguese", "nplurals=2; plural=(n > 1);", 2, {0, 0, 1, 1}},
        {"without brackets or spaces", "nplurals=2;plural=n>1;", 2, {0, 0, 1}},
        {"one form", "nplurals=1; plural=0;", 1, {0, 0, 0}},
        {"Polish",
         "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         3,
         {2, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1}},
        {"Arabic",
         "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : "
         "n%100>=11 ? 4 : 5);",
         6,
         {0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4}},
        {"unary not and arithmetic",
         "nplurals=3; plural=!(n-1) ? 0 : (n*2+4)/4%3;",
         3,
         {1, 0, 2, 2, 0}},
        // A rule that names a form past nplurals is held to the last.
        {"a form past the count", "nplurals=2; plural=n;", 2, {0, 1, 1, 1}},
        {"division by zero is form 0", "nplurals=2; plural=n/0 + n%0;", 2, {0, 0, 0}},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.name);
        const std::optional<PluralRule> parsed = PluralRule::Parse(rule.header);
        // The lines below dereference the optional, so a failed parse has to end the test here.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->forms(), rule.forms);
        for (std::size_t n = 0; n < rule.expected.size(); ++n)
            EXPECT_EQ(parsed->FormFor(n), rule.expected[n]) << "n = " << n;
    }
    // Polish's rule for a large count: 1022 takes the few-form, 1012 the many.
    const auto polish = PluralRule::Parse(rules[4].header);
    // 1022%100 is 22, which lies past the teens; 1012%100 is 12, which does not.
    EXPECT_EQ(polish->FormFor(1022), 1);
    EXPECT_EQ(polish->FormFor(1012), 2);
}

TEST(PluralRule, EnglishRuleUntilAHeaderSaysOtherwise) {
    const PluralRule english;
    EXPECT_EQ(english.forms(), 2);
    EXPECT_EQ(english.FormFor(1), 0);
    EXPECT_EQ(english.FormFor(0), 1);
    // The largest 64-bit count must reach the comparison whole and still read as "not one".
    EXPECT_EQ(english.FormFor(UINT64_MAX), 1);
}

TEST(PluralRule, RefusesAHeaderItCannotTake) {
    // The brackets balance and the expression is valid, so only its depth of 100 can be the reason
    // for refusal.
    std::string deep = "nplurals=2; plural=";
    for (int i = 0; i < 100; ++i)
        deep += "(";
    deep += "n";
    for (int i = 0; i < 100; ++i)
        deep += ")";
    // A flat sum without any brackets, also valid, so here the length alone is refused.
    std::string longChain = "nplurals=2; plural=n";
    for (int i = 0; i < 400; ++i)
        longChain += "+n";
    // The count of forms has bounds: the six of Arabic are taken above, while 0 and 7 are refused
    // here. The long digit strings do not fit in 64 bits and must be refused rather than wrap
    // round. The last header has a complete expression followed by leftover text.
    const char* headers[] = {
        "",
        "plural=(n != 1);",
        "nplurals=2;",
        "nplurals=0; plural=0;",
        "nplurals=7; plural=n;",
        "nplurals=99999999999999999999; plural=n;",
        "nplurals=x; plural=n;",
        "nplurals=2; plural=(n != 1;",
        "nplurals=2; plural=n != ;",
        "nplurals=2; plural=n ? 1;",
        "nplurals=2; plural=m;",
        "nplurals=2; plural=n = 1;",
        "nplurals=2; plural=99999999999999999999999;",
        "nplurals=2; plural=n 1;",
    };
    for (const char* header : headers)
        EXPECT_FALSE(PluralRule::Parse(header).has_value()) << header;
    EXPECT_FALSE(PluralRule::Parse(deep).has_value());
    EXPECT_FALSE(PluralRule::Parse(longChain).has_value());
}

}  // namespace
}  // namespace platform
