#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/i18n/Catalogue.h"
#include "platform/i18n/Languages.h"

namespace platform {

// Marks English words a player reads for the translators' template (xgettext's keyword N_).
// The words stay English where they are kept; what is drawn of them goes through the
// catalogue in force.
constexpr const char* N_(const char* english) {
    return english;
}

// The language in force and its catalogue, for the whole app. The game keeps its words in
// English (the catalogues' keys): texts, state and object names never change with the
// language; only what is drawn, and what leaves the game for a player to read (a reminder, a
// message box), is translated. Main thread only.
class Translations {
public:
    // Puts a language in force with its catalogue (none for English, or when it could not
    // be read: the English words are drawn).
    static void Use(const Language& language, std::optional<Catalogue> catalogue);
    static const Language& InForce();
    // Counts the changes of language, so a text made of parts knows to make itself again.
    static std::uint64_t Generation();

    // The translation in force of the words; null when there is none (English in force,
    // words the catalogue lacks).
    static const std::string* Find(std::string_view english);
    // The words in the language in force (xgettext's keyword Tr).
    static std::string Tr(std::string_view english);
    // The words for n in the language in force, from the English singular and plural
    // (xgettext's keyword TrN:1,2).
    static std::string TrN(std::string_view singular, std::string_view plural, std::uint64_t n);
    // The pattern with each "{k}" replaced by the k-th value; a "{k}" beyond the values stays.
    static std::string Fill(std::string_view pattern,
                            std::initializer_list<std::string_view> values);

    // What words() makes when English is in force, the language in force unchanged after.
    static std::string InEnglish(const std::function<std::string()>& words);
};

}  // namespace platform
