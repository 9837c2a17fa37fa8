/*
 * Follows the player's language from the desktop's variables or the saved choice to the words
 * drawn on screen. Start reads the choice from the config folder, settles "auto" through the
 * environment it is given, and puts a catalogue from the locale folder in force; Choose does the
 * same later and saves the choice. The language in force is shared by the whole process, so a test
 * that changes it has to put it back. Text objects ask for their words when shown, so they follow
 * a change without being told.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/i18n/LanguageSetting.h"
#include "platform/i18n/Translations.h"
#include "platform/widgets/Text.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MoFile.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using plinkora_test::MoBytes;
using plinkora_test::MoHeader;
using plinkora_test::ReadFile;
using plinkora_test::WriteFile;

// A config folder and a locale folder with German and French catalogues of a few words.
class LanguageSettingTest : public ::testing::Test {
protected:
    // Only German and French get a catalogue. Spanish and Brazilian Portuguese are languages the
    // game knows but cannot show here, which a test below relies on.
    void SetUp() override {
        fs::create_directories(config());
        Catalogue("de", {MoHeader(),
                         {"Play", "Spielen"},
                         {"Best {0}", "Rekord {0}"},
                         {std::string("last game\0last {0} games", 24),
                          std::string("letztes Spiel\0letzte {0} Spiele", 31)}});
        Catalogue("fr", {MoHeader("nplurals=2; plural=(n > 1);"), {"Play", "Jouer"}});
    }
    // The language in force outlives the fixture; without this, the next test in the same process
    // would start in the language of the last.
    void TearDown() override { Translations::Use(Languages::English(), std::nullopt); }

    fs::path config() const { return dir_ / "config"; }
    fs::path locale() const { return dir_ / "locale"; }
    // The path is asked of LanguageSetting itself, so the files lie where it will look for them.
    void Catalogue(const std::string& code, const std::vector<plinkora_test::MoText>& texts) {
        const fs::path file = LanguageSetting::CatalogueFile(locale(), code);
        fs::create_directories(file.parent_path());
        WriteFile(file, MoBytes(texts));
    }
    // With no variables given, the desktop names no language. The map is captured by copy, so the
    // lookup stays usable after this call returns.
    void Start(std::map<std::string, std::string> env = {}) {
        LanguageSetting::Start(config(), locale(),
                               [env](std::string_view name) -> std::optional<std::string> {
                                   const auto it = env.find(std::string(name));
                                   if (it == env.end()) return std::nullopt;
                                   return it->second;
                               });
    }

    plinkora_test::TempDir dir_;
};

TEST_F(LanguageSettingTest, TheDesktopsLanguageUntilThePlayerChoosesOneThatIsKept) {
    Start({{"LANG", "fr_FR.UTF-8"}});
    EXPECT_EQ(LanguageSetting::Choice(), "auto");
    EXPECT_EQ(Translations::InForce().code, "fr");
    EXPECT_EQ(Translations::Tr("Play"), "Jouer");
    ASSERT_TRUE(LanguageSetting::Choose("de"));
    EXPECT_EQ(Translations::Tr("Play"), "Spielen");
    EXPECT_EQ(ReadFile(config() / "language"), "de\n");
    // The next start keeps the choice over the desktop's.
    Translations::Use(Languages::English(), std::nullopt);
    Start({{"LANG", "fr_FR.UTF-8"}});
    EXPECT_EQ(LanguageSetting::Choice(), "de");
    EXPECT_EQ(Translations::InForce().code, "de");
    // Going back to "auto" brings the desktop's French again, so a choice made by hand does not
    // overwrite what LANG asked for.
    ASSERT_TRUE(LanguageSetting::Choose("auto"));
    EXPECT_EQ(Translations::InForce().code, "fr");
    // An unknown code is refused before anything changes: both the choice and the saved file still
    // say "auto".
    EXPECT_FALSE(LanguageSetting::Choose("klingon"));
    EXPECT_EQ(LanguageSetting::Choice(), "auto");
    EXPECT_EQ(ReadFile(config() / "language"), "auto\n");
}

TEST_F(LanguageSettingTest, TheRoundGoesThroughEveryLanguageAndBack) {
    std::vector<std::string> seen;
    std::string choice(LanguageSetting::kAutomatic);
    // Each code is noted before the step to the next, so "auto" is listed once, at the front. The
    // limit of 20 ends the loop should the round ever fail to close.
    do {
        seen.push_back(choice);
        choice = std::string(LanguageSetting::Next(choice));
    } while (choice != LanguageSetting::kAutomatic && seen.size() < 20);
    EXPECT_EQ(seen, (std::vector<std::string>{"auto", "en", "de", "fr", "es", "pt_BR"}));
    // A choice from nowhere starts the round again.
    EXPECT_EQ(LanguageSetting::Next("xx"), "auto");
}

TEST_F(LanguageSettingTest, AFileThatHoldsNoChoiceIsTheDesktopsWithALine) {
    // Bytes of the saved file and what Read makes of them. nullopt means that the file holds no
    // usable choice.
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::string> read;
        const char* line;  // part of the log line, or null for none
    };
    // One line break at the end is optional and may be of either kind; what is left has to be a
    // known code exactly. The junk is given its length of 5, as it has a zero byte in the middle
    // and would otherwise be cut to two bytes.
    const Case cases[] = {
        {"a choice", "es\n", "es", nullptr},
        {"without its line break", "pt_BR", "pt_BR", nullptr},
        {"with a carriage return", "fr\r\n", "fr", nullptr},
        {"a language the game does not speak", "sv\n", std::nullopt, "not one the game speaks"},
        {"empty", "", std::nullopt, "not one the game speaks"},
        {"binary junk", std::string("\x01\xFF\0de", 5), std::nullopt, "not one the game speaks"},
        {"too long to be one", std::string(4096, 'd'), std::nullopt, "the language choice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(config() / "language", c.bytes);
        // A new capture for each case, so a warning from the case before cannot pass for this
        // one's.
        const plinkora_test::LogCapture log;
        EXPECT_EQ(LanguageSetting::Read(config()), c.read);
        if (c.line) {
            EXPECT_TRUE(log.Has(LogLevel::Warning, {c.line})) << c.name;
        }
    }
    // A link is not followed, wherever it points.
    fs::remove(config() / "language");
    // The target holds a valid choice, so a Read that followed the link would return "de" instead
    // of nothing.
    WriteFile(dir_ / "elsewhere", "de\n");
    fs::create_symlink(dir_ / "elsewhere", config() / "language");
    EXPECT_EQ(LanguageSetting::Read(config()), std::nullopt);
}

TEST_F(LanguageSettingTest, ALanguageWithoutItsCatalogueShowsTheEnglishWords) {
    const plinkora_test::LogCapture log;
    // Spanish is a language the game speaks, but the fixture has no catalogue for it. The language
    // in force becomes English itself, not Spanish with English words, and the log names both.
    Start({{"LANG", "es_ES.UTF-8"}});
    EXPECT_EQ(Translations::InForce().code, "en");
    EXPECT_EQ(Translations::Tr("Play"), "Play");
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"es", "English"}));
}

TEST_F(LanguageSettingTest, ATextDrawsItsTranslationAndKeepsItsEnglish) {
    Start({{"LANG", "de_DE.UTF-8"}});
    Text play("Play");
    // No catalogue has this name, so it is shown as it stands and does not count as translated.
    Text name("Plinkora");
    Text kept("Play");
    // Keeps the English even though the catalogue has the word; `play` above, with the same text,
    // shows the difference.
    kept.translate = false;
    Text best;
    // The words are handed over as a function, not a finished string: "Rekord 480" could not be
    // turned into another language, but the function can be run again in each one.
    best.Compose([] { return Translations::Fill(Translations::Tr("Best {0}"), {"480"}); });
    Text games;
    // The count 3 picks the plural form and the separate "3" fills the gap in it: "letzte {0}
    // Spiele" becomes "letzte 3 Spiele".
    games.Compose([] {
        return Translations::Fill(Translations::TrN("last game", "last {0} games", 3), {"3"});
    });
    EXPECT_EQ(play.text, "Play");
    EXPECT_EQ(play.Shown(), "Spielen");
    EXPECT_TRUE(play.Translated());
    EXPECT_EQ(name.Shown(), "Plinkora");
    EXPECT_FALSE(name.Translated());
    EXPECT_EQ(kept.Shown(), "Play");
    // Words made of parts keep their English and are made again in each language.
    EXPECT_EQ(best.text, "Best 480");
    EXPECT_EQ(best.Shown(), "Rekord 480");
    EXPECT_EQ(games.text, "last 3 games");
    EXPECT_EQ(games.Shown(), "letzte 3 Spiele");
    // The French catalogue has "Play" but not "Best {0}", so one language can show both translated
    // and English words at once.
    ASSERT_TRUE(LanguageSetting::Choose("fr"));
    EXPECT_EQ(play.Shown(), "Jouer");
    EXPECT_EQ(best.Shown(), "Best 480") << "French lacks the words: their English";
    ASSERT_TRUE(LanguageSetting::Choose("en"));
    EXPECT_EQ(best.Shown(), "Best 480");
    // In English the words shown are the text itself, so nothing counts as translated.
    EXPECT_FALSE(play.Translated());
    // Words set afterwards are no longer the composed ones.
    ASSERT_TRUE(LanguageSetting::Choose("de"));
    // Setting the text directly ends the hold of the composing function. The new text is looked up
    // as a plain word, and "Rekord 480" does not come back.
    best.text = "Play";
    EXPECT_EQ(best.Shown(), "Spielen");
}

TEST(Translations, FillPutsEachValueInItsPlace) {
    // The number in braces picks the value and not the order of appearance: {1} is "3" and {0} is
    // "12". A translation may therefore put the values in another order than the English.
    EXPECT_EQ(Translations::Fill("{1} of {0}", {"12", "3"}), "3 of 12");
    EXPECT_EQ(Translations::Fill("{0}{0}", {"ab"}), "abab");
    // Only one value is given, so {2} has none; it stays in the text as written, and nothing is
    // read past the end of the values.
    EXPECT_EQ(Translations::Fill("{2} stays", {"a"}), "{2} stays");
    EXPECT_EQ(Translations::Fill("{x} {} {", {"a"}), "{x} {} {");
    // The value put in is "{1}" itself. A second pass over the result would turn it into "no".
    EXPECT_EQ(Translations::Fill("{0}", {"{1}", "no"}), "{1}") << "a value is not filled in again";
}

}  // namespace
}  // namespace platform
