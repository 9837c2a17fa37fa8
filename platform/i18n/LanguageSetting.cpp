/*
 * Keeps the player's language choice in one process-wide state and puts it in force. Start fills
 * the state from the config folder and the environment, and Choose changes it; both then call
 * Apply, which resolves the choice to a language through Chosen, loads its catalogue and hands it
 * to Translations. When a catalogue cannot be loaded, the game runs on English words but the
 * choice itself is left alone. Stored choices are checked on reading, so a damaged file falls back
 * to the automatic choice.
 */
#include "platform/i18n/LanguageSetting.h"

#include <fstream>
#include <system_error>
#include <utility>

#include "platform/files/OutsideFile.h"
#include "platform/i18n/Translations.h"
#include "platform/system/Folders.h"
#include "platform/system/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Before Start the folders and env are empty and the choice is automatic, and the methods below
// allow for that. The choice is only ever set to a value that Valid accepted or to automatic.
struct State {
    fs::path config;
    fs::path locale;
    Languages::Environment env;
    std::string choice{LanguageSetting::kAutomatic};
};

State& Current() {
    static State state;
    return state;
}

bool Valid(std::string_view choice) {
    return choice == LanguageSetting::kAutomatic || Languages::Find(choice) != nullptr;
}

// What a log line shows of a file's words: printable ASCII, and not too much of it.
std::string Shown(std::string_view words) {
    std::string shown;
    for (const char ch : words.substr(0, 24))
        shown.push_back(ch >= ' ' && ch <= '~' ? ch : '?');
    return shown;
}

}  // namespace

void LanguageSetting::Start(const fs::path& configFolder) {
    Start(configFolder, LocaleFolder(), [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

void LanguageSetting::Start(const fs::path& configFolder, const fs::path& localeFolder,
                            const Languages::Environment& env) {
    State& state = Current();
    state.config = configFolder;
    state.locale = localeFolder;
    state.env = env;
    state.choice = Read(configFolder).value_or(std::string(kAutomatic));
    Apply();
}

const std::string& LanguageSetting::Choice() {
    return Current().choice;
}

const Language& LanguageSetting::Chosen() {
    const State& state = Current();
    if (const Language* language = Languages::Find(state.choice)) return *language;
    // Before Start there is no stored environment to ask, so the overload without one is used.
    return state.env ? Languages::FromEnvironment(state.env) : Languages::FromEnvironment();
}

bool LanguageSetting::Choose(std::string_view choice) {
    if (!Valid(choice)) return false;
    State& state = Current();
    state.choice = std::string(choice);
    // Applied before it is written, so a failed write still leaves the new language in force for
    // this run.
    Apply();
    // An empty config folder means there is nowhere to keep the choice, and that counts as
    // success.
    return state.config.empty() || Write(state.config, choice);
}

std::string_view LanguageSetting::Next(std::string_view choice) {
    const auto all = Languages::All();
    if (choice == kAutomatic) return all.front().code;
    // Stops one short of the end so that i + 1 stays a valid index. The last language, or a code
    // not in the list, drops out of the loop and goes back to automatic.
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        if (all[i].code == choice) return all[i + 1].code;
    }
    return kAutomatic;
}

void LanguageSetting::Apply() {
    const State& state = Current();
    const Language& language = Chosen();
    // The texts are English to begin with, so this language needs no catalogue and no file is
    // looked for.
    if (language.code == Languages::kEnglish) {
        Translations::Use(language, std::nullopt);
        return;
    }
    std::string error;
    std::optional<Catalogue> catalogue =
        Catalogue::Load(CatalogueFile(state.locale, language.code), error);
    if (!catalogue) {
        Log::Warning(error + "; the game shows its English words");
        // Translations is told English, though Chosen still names the language picked; the stored
        // choice is not changed, so a catalogue present at the next start is used.
        Translations::Use(Languages::English(), std::nullopt);
        return;
    }
    if (catalogue->dropped() > 0) {
        Log::Warning("the " + std::string(language.name) + " catalogue has " +
                     std::to_string(catalogue->dropped()) +
                     " translations that are not UTF-8; their English words are shown");
    }
    Translations::Use(language, std::move(catalogue));
}

std::optional<std::string> LanguageSetting::Read(const fs::path& configFolder) {
    const fs::path file = configFolder / kFileName;
    // A few bytes tell; anything larger is no choice.
    const OutsideFile::Result read = OutsideFile::Read(file, {64, OutsideFile::Links::Refuse});
    if (read.absent()) return std::nullopt;
    if (!read) {
        Log::Warning(read.Message("the language choice") + "; the desktop's language is used");
        return std::nullopt;
    }
    std::string words = read.text;
    // Only the end is trimmed: "de \r\n" is read as "de", while a space in front makes the words
    // no valid choice.
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' '))
        words.pop_back();
    if (Valid(words)) return words;
    Log::Warning("the language in " + file.string() + " is not one the game speaks ('" +
                 Shown(words) + "'); the desktop's language is used");
    return std::nullopt;
}

bool LanguageSetting::Write(const fs::path& configFolder, std::string_view choice) {
    const fs::path file = configFolder / kFileName;
    // The new file lies in the same folder as the old one, so the rename stays on one filesystem
    // and replaces the old choice in a single step.
    const fs::path fresh = configFolder / (std::string(kFileName) + ".new");
    if (!Folders::Create(configFolder)) return false;
    {
        std::ofstream out(fresh, std::ios::trunc);
        out << choice << "\n";
        // Text may sit in the stream's buffer until now; flushing first lets the check below see a
        // write that failed, such as on a full disk. The block then closes the file before the
        // rename.
        out.flush();
        if (!out) {
            Log::Warning("the language choice could not be kept in " + fresh.string());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(fresh, file, ec);
    if (ec) {
        Log::Warning("the language choice could not be kept in " + file.string() + " (" +
                     ec.message() + ")");
        // This call overwrites ec, so it has to come after the log line that quotes the rename's
        // error.
        fs::remove(fresh, ec);
        return false;
    }
    return true;
}

fs::path LanguageSetting::LocaleFolder() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For a program at /opt/game/bin/app this gives /opt/game/share/locale. If the link cannot
        // be read or no such folder exists, the path set at build time is used.
        const fs::path beside =
            (program.parent_path() / ".." / "share" / "locale").lexically_normal();
        if (fs::is_directory(beside, ec)) return beside;
    }
    return PLINKORA_LOCALEDIR;
}

fs::path LanguageSetting::CatalogueFile(const fs::path& localeFolder, std::string_view code) {
    return localeFolder / std::string(code) / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
}

}  // namespace platform
