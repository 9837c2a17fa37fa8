/*
 * Picks one of the languages in a fixed table, from a locale name or from the process's
 * environment variables. The environment look-up settles a locale first, then passes the entries
 * of LANGUAGE, or the locale itself, through the same matching by language and territory. What
 * comes back refers into the constant table, so a caller may keep it for the whole run.
 */
#include "platform/i18n/Languages.h"

#include <array>
#include <cstdlib>

namespace platform {

namespace {

// English has to stay the first entry, since English() takes the front.
constexpr std::array<Language, 5> kLanguages{{
    {Languages::kEnglish, "English"},
    {"de", "Deutsch"},
    {"fr", "Fran\u00E7ais"},
    {"es", "Espa\u00F1ol"},
    {"pt_BR", "Portugu\u00EAs (Brasil)"},
}};

// "ll_CC.codeset@modifier" without its codeset and modifier.
std::string_view Bare(std::string_view locale) {
    return locale.substr(0, locale.find_first_of(".@"));
}

bool IsC(std::string_view locale) {
    return locale == "C" || locale == "POSIX";
}

}  // namespace

std::span<const Language> Languages::All() {
    return kLanguages;
}

const Language& Languages::English() {
    return kLanguages.front();
}

const Language* Languages::Find(std::string_view code) {
    for (const Language& language : kLanguages) {
        if (language.code == code) return &language;
    }
    return nullptr;
}

const Language* Languages::Matching(std::string_view locale) {
    const std::string_view bare = Bare(locale);
    if (bare.empty()) return nullptr;
    if (IsC(bare)) return &English();
    if (const Language* exact = Find(bare)) return exact;
    const std::string_view alone = bare.substr(0, bare.find('_'));
    // English of any territory is the game's own words; another language's territory that
    // has no catalogue of its own takes the language's (de_AT takes de), as gettext does.
    if (alone == kEnglish) return &English();
    // Without a territory Find has already failed on this very text. So "pt" ends here, and
    // "pt_PT" goes on to look for a plain pt, which the table lacks; both give null.
    if (alone.size() == bare.size()) return nullptr;
    const Language* language = Find(alone);
    return language;
}

const Language& Languages::FromEnvironment(const Environment& env) {
    auto set = [&env](std::string_view name) -> std::string {
        std::optional<std::string> value = env(name);
        return value ? *value : std::string();
    };
    std::string locale = "C";
    for (const std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (std::string value = set(name); !value.empty()) {
            locale = std::move(value);
            break;
        }
    }
    // Tested on the whole name: "C.UTF-8" goes on to LANGUAGE, while a plain C ignores that list.
    if (IsC(locale)) return English();
    const std::string list = set("LANGUAGE");
    if (!list.empty()) {
        // For "it:de_AT:fr" the entry it matches nothing and de_AT gives de, so fr is not looked
        // at.
        for (std::string_view rest = list; !rest.empty();) {
            const std::size_t end = rest.find(':');
            const std::string_view entry = rest.substr(0, end);
            if (const Language* language = Matching(entry)) return *language;
            if (end == std::string_view::npos) break;
            rest = rest.substr(end + 1);
        }
        return English();
    }
    const Language* language = Matching(locale);
    return language ? *language : English();
}

const Language& Languages::FromEnvironment() {
    return FromEnvironment([](std::string_view name) -> std::optional<std::string> {
        // getenv wants a terminated string, which a string_view does not promise; the temporary
        // lasts until the call is done.
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

}  // namespace platform
