#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/i18n/Languages.h"

namespace platform {

// The player's choice of language, kept for the whole app (not in either board's store) as
// the file "language" in the config folder: "auto" (the desktop's language, from the
// environment) or a language's code, and a line break. No file is the automatic choice.
// Start puts the choice in force at start-up; the settings' row goes round the choices
// with Choose, which puts each in force at once and keeps it.
class LanguageSetting {
public:
    static constexpr std::string_view kAutomatic = "auto";
    static constexpr const char* kFileName = "language";
    // Where a language's catalogue lies under the locale folder: CODE/LC_MESSAGES/plinkora.mo.
    static constexpr const char* kDomain = "plinkora";

    // The stored choice in the config folder, with the catalogues of the locale folder and
    // the languages of that environment.
    static void Start(const std::filesystem::path& configFolder);
    static void Start(const std::filesystem::path& configFolder,
                      const std::filesystem::path& localeFolder, const Languages::Environment& env);

    // "auto" or a language's code; "auto" before Start.
    static const std::string& Choice();
    // The language the choice puts in force (automatic: the environment's).
    static const Language& Chosen();
    // Puts the choice in force and keeps it in the config folder of Start (a choice that is
    // neither "auto" nor a language's code is none; false, with a log line, when it cannot be
    // kept: it stays in force for this run).
    static bool Choose(std::string_view choice);
    // The choice after this one in the settings' round: automatic, then each language in
    // the order of Languages::All, then automatic again.
    static std::string_view Next(std::string_view choice);

    // The choice in the file, or nothing (no file; a file that holds no choice is said in a
    // log line and read as none).
    static std::optional<std::string> Read(const std::filesystem::path& configFolder);
    // Writes it whole or not at all; false, with a log line, when it cannot.
    static bool Write(const std::filesystem::path& configFolder, std::string_view choice);

    // The catalogues beside the program (its folder's ../share/locale, as installed and in
    // the build tree), else the installed ones.
    static std::filesystem::path LocaleFolder();
    static std::filesystem::path CatalogueFile(const std::filesystem::path& localeFolder,
                                               std::string_view code);

private:
    static void Apply();
};

}  // namespace platform
