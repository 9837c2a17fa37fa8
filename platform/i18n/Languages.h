#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// A language the game speaks: its gettext code ("de", "pt_BR") and its name in itself.
struct Language {
    std::string_view code;
    std::string_view name;
};

// The languages the game ships, and which of them a desktop's environment asks for.
class Languages {
public:
    // Reads one environment variable; nothing when it is unset.
    using Environment = std::function<std::optional<std::string>(std::string_view)>;

    // The game's own words, which need no catalogue.
    static constexpr std::string_view kEnglish = "en";

    // English first, then the translations in the order the settings offer them.
    static std::span<const Language> All();
    static const Language& English();
    // The language of that code, or null.
    static const Language* Find(std::string_view code);

    // What a locale name or an entry of LANGUAGE names among ours ("pt_BR.UTF-8@euro" is
    // pt_BR; "de_AT" is de, there being no de_AT): the language and territory, else the
    // language alone; English for C and POSIX; null for one the game does not speak.
    static const Language* Matching(std::string_view locale);

    // The language glibc's gettext would pick from the environment were every locale
    // installed: the locale is the first set of LC_ALL, LC_MESSAGES and LANG (C when none);
    // for C or POSIX the game's English. Otherwise LANGUAGE, when set, is a list of
    // languages by preference, the first the game speaks (English included) winning, and
    // English when it speaks none; without it the locale's language, else English.
    static const Language& FromEnvironment(const Environment& env);
    // The process's own environment.
    static const Language& FromEnvironment();
};

}  // namespace platform
