// The game in the player's language, through the real binary: chosen from the locale
// variables whether or not that locale is installed here, changed in the settings at once for
// every text in sight, and kept for the next start.
#include <fstream>

#include "platform/system/Folders.h"

#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

namespace fs = std::filesystem;

// The home screen's line under the title, as each language's catalogue has it.
const std::map<std::string, std::string> kSubtitle = {
    {"en", "Fit the pieces. Clear the lines."},
    {"de", "Teile einpassen. Linien räumen."},
    {"fr", "Placez les pièces. Videz les lignes."},
    {"es", "Encaja las piezas. Limpia las líneas."},
    {"pt_BR", "Encaixe as peças. Limpe as linhas."},
};

json HomeDump() {
    return Steps({Until("btPlay", 20.0), Wait(0.5), Dump()});
}

fs::path LanguageFile(const Sandbox& sandbox) {
    return platform::Folders::Under(sandbox.root()).Config() / "language";
}

TEST(Language, TheLocaleVariablesChooseItAsGettextWould) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        const char* code;
    };
    // None of these locales is installed on a machine with only C, C.UTF-8 and POSIX.
    const Case cases[] = {
        {"none", {}, "en"},
        {"LANG", {{"LANG", "de_DE.UTF-8"}}, "de"},
        {"LANG of Brazil", {{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
        {"LANG of Canada's French", {{"LANG", "fr_CA.UTF-8"}}, "fr"},
        {"LC_MESSAGES over LANG", {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, "es"},
        {"LC_ALL over all", {{"LC_MESSAGES", "es_ES.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}}, "fr"},
        {"LANGUAGE's first spoken",
         {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "sv:pt_BR:fr"}},
         "pt_BR"},
        {"LANGUAGE under C.UTF-8", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "es"}}, "es"},
        {"LANGUAGE under C", {{"LC_ALL", "C"}, {"LANGUAGE", "de"}}, "en"},
        {"a language it does not speak", {{"LANG", "sv_SE.UTF-8"}}, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox(10);
        sandbox.Speak(c.env);
        const RunResult run = sandbox.Play(HomeDump());
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u) << run.out;
        EXPECT_EQ(run.last()["language"], c.code);
        EXPECT_EQ(run.last()["language_choice"], "auto");
        EXPECT_EQ(run.last()["texts"]["Subtitle"], kSubtitle.at(c.code));
        EXPECT_FALSE(fs::exists(LanguageFile(sandbox))) << "nothing chosen, nothing kept";
    }
}

TEST(Language, TheSettingsRowChangesEveryTextAtOnceAndTheNextStartKeepsIt) {
    Sandbox sandbox(10);
    sandbox.Speak({{"LANG", "fr_FR.UTF-8"}});
    const RunResult run = sandbox.Play(Steps({
        Until("btPlay", 20.0),
        Click("btSetting"),
        Wait(0.6),
        Dump(),
        Click("OnButtonLanguage"),  // English
        Frames(2),
        Dump(),
        Click("OnButtonLanguage"),  // Deutsch
        Frames(2),
        Dump(),
    }));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u) << run.out;
    struct Seen {
        const char* choice;
        const char* code;
        const char* title;
        const char* button;
    };
    const Seen seen[] = {
        {"auto", "fr", "Réglages", "Automatique"},
        {"en", "en", "Settings", "English"},
        {"de", "de", "Einstellungen", "Deutsch"},
    };
    for (std::size_t i = 0; i < std::size(seen); ++i) {
        SCOPED_TRACE(seen[i].choice);
        const json& state = run.lines[i];
        EXPECT_EQ(state["language_choice"], seen[i].choice);
        EXPECT_EQ(state["language"], seen[i].code);
        EXPECT_EQ(state["texts"]["SettingTitle"], seen[i].title);
        EXPECT_EQ(state["texts"]["OnButtonLanguage/Label"], seen[i].button) << state["texts"];
        // The home screen behind the panel follows too.
        EXPECT_EQ(state["texts"]["Subtitle"], kSubtitle.at(seen[i].code));
        EXPECT_EQ(state["untranslated"], json::object());
    }
    std::ifstream in(LanguageFile(sandbox));
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "de");
    // Kept over the desktop's French, and the round goes on from it.
    const RunResult again = sandbox.Play(Steps({
        Until("btPlay", 20.0),
        Dump(),
        Click("btSetting"),
        Wait(0.6),
        Click("OnButtonLanguage"),  // Français
        Frames(2),
        Click("OnButtonLanguage"),  // Español
        Frames(2),
        Click("OnButtonLanguage"),  // Português (Brasil)
        Frames(2),
        Click("OnButtonLanguage"),  // Automatic: the desktop's French again
        Frames(2),
        Dump(),
    }));
    ASSERT_EQ(again.status, 0) << again.err;
    ASSERT_EQ(again.lines.size(), 2u) << again.out;
    EXPECT_EQ(again.lines[0]["language"], "de");
    EXPECT_EQ(again.lines[0]["texts"]["Subtitle"], kSubtitle.at("de"));
    EXPECT_EQ(again.lines[1]["language_choice"], "auto");
    EXPECT_EQ(again.lines[1]["language"], "fr");
}

TEST(Language, AKeptChoiceThatIsNoneIsSaidAndTheDesktopsLanguageShown) {
    Sandbox sandbox(10);
    sandbox.Speak({{"LANG", "es_ES.UTF-8"}});
    fs::create_directories(LanguageFile(sandbox).parent_path());
    std::ofstream(LanguageFile(sandbox)) << "klingon\n";
    const RunResult run = sandbox.Play(HomeDump());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.last()["language"], "es");
    EXPECT_EQ(run.last()["language_choice"], "auto");
    EXPECT_NE(run.err.find("not one the game speaks"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace plinkora::e2e
