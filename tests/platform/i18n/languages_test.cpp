/*
 * Checks which of the game's languages is picked from a set of locale variables, and how a
 * language is looked up by its code. The first test runs a table of made-up environments through
 * Picked, which gives the chooser a lookup over a map instead of the process's own variables, so
 * the result does not depend on the machine. The second test asks the language list itself.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/i18n/Languages.h"

namespace platform {
namespace {

using Env = std::map<std::string, std::string>;

// Nullopt stands for a variable that is not set, while one set to "" comes back as an empty
// string. The cases for empty variables need that difference.
std::string_view Picked(const Env& env) {
    return Languages::FromEnvironment([&env](std::string_view name) -> std::optional<std::string> {
               // The map compares plain std::string keys, so the view has to be copied into a
               // string before find can take it.
               const auto it = env.find(std::string(name));
               if (it == env.end()) return std::nullopt;
               return it->second;
           })
        .code;
}

// As glibc's gettext would choose, were every locale installed.
TEST(Languages, TheEnvironmentChoosesAsGettextWould) {
    struct Case {
        const char* name;
        Env env;
        // "en" is both the code of English and the fallback, so those rows cannot tell which of
        // the two applied.
        const char* code;
    };
    // With LANGUAGE "sv:nb_NO:pt_BR:es" the first two entries are passed over and pt_BR wins
    // before es is reached. With "sv:fi" nothing matches and the answer is en, not the de that
    // LANG names: a list that yields nothing does not fall back to LANG.
    const Case cases[] = {
        {"nothing set", {}, "en"},
        {"LANG", {{"LANG", "de_DE.UTF-8"}}, "de"},
        {"a language and territory of its own", {{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
        {"another territory takes the language", {{"LANG", "fr_CA.UTF-8"}}, "fr"},
        {"codeset and modifier", {{"LANG", "de_AT.ISO-8859-15@euro"}}, "de"},
        {"a language alone", {{"LANG", "es"}}, "es"},
        {"Portugal's Portuguese is not Brazil's", {{"LANG", "pt_PT.UTF-8"}}, "en"},
        {"a language the game does not speak", {{"LANG", "sv_SE.UTF-8"}}, "en"},
        {"English of another territory", {{"LANG", "en_GB.UTF-8"}}, "en"},
        {"LC_MESSAGES over LANG", {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, "es"},
        {"LC_ALL over both",
         {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}},
         "fr"},
        {"an empty variable is unset", {{"LC_ALL", ""}, {"LANG", "es_ES.UTF-8"}}, "es"},
        {"LANGUAGE over the locale", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr"}}, "fr"},
        {"LANGUAGE's first spoken",
         {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "sv:nb_NO:pt_BR:es"}},
         "pt_BR"},
        {"LANGUAGE with English first", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en_US:de"}}, "en"},
        {"LANGUAGE of none spoken is English",
         {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "sv:fi"}},
         "en"},
        {"LANGUAGE with empty entries", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "::es:"}}, "es"},
        {"an empty LANGUAGE is unset", {{"LANG", "es_ES.UTF-8"}, {"LANGUAGE", ""}}, "es"},
        // The C locale means the program's own words, whatever LANGUAGE says.
        {"LANGUAGE under C", {{"LANG", "C"}, {"LANGUAGE", "de"}}, "en"},
        {"LANGUAGE under POSIX", {{"LC_ALL", "POSIX"}, {"LANGUAGE", "de"}}, "en"},
        {"LANGUAGE with no locale", {{"LANGUAGE", "de"}}, "en"},
        // C.UTF-8 is not C: LANGUAGE holds there, as on this kind of machine.
        {"LANGUAGE under C.UTF-8", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "fr:de"}}, "fr"},
        {"C.UTF-8 alone", {{"LANG", "C.UTF-8"}}, "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Picked(c.env), c.code) << c.name;
}

TEST(Languages, EachHasItsOwnNameAndEnglishComesFirst) {
    const auto all = Languages::All();
    // Asserted, because front() on an empty list would be undefined. Five is a lower bound,
    // English and the four codes looped over below, so adding a language keeps this test valid.
    ASSERT_GE(all.size(), 5u);
    EXPECT_EQ(all.front().code, "en");
    for (const char* code : {"de", "fr", "es", "pt_BR"}) {
        const Language* language = Languages::Find(code);
        ASSERT_NE(language, nullptr) << code;
        EXPECT_FALSE(language->name.empty());
    }
    // Find wants the exact code: "pt" is not widened to pt_BR, "DE" is not folded to de, and an
    // empty code finds nothing.
    EXPECT_EQ(Languages::Find("pt"), nullptr);
    EXPECT_EQ(Languages::Find(""), nullptr);
    EXPECT_EQ(Languages::Find("DE"), nullptr);
}

}  // namespace
}  // namespace platform
