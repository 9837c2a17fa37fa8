#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/i18n/PluralRule.h"

namespace platform {

// One language's translations, read from a compiled gettext catalogue (.mo, either byte
// order): the English words to the words in that language, and for words with a plural the
// forms its plural rule picks from. Every offset and length is checked against the file
// before it is read; a translation that is not UTF-8 is left out, so nothing the renderer
// cannot draw comes from a catalogue.
class Catalogue {
public:
    // Far beyond the game's few hundred texts in any language.
    static constexpr std::size_t kMaxBytes = 4u << 20;

    // Nothing, with why in error ("not a catalogue", "the table of texts runs past the end"),
    // when the bytes are not one.
    static std::optional<Catalogue> Parse(std::string_view bytes, std::string& error);
    // The file's catalogue; nothing, with a line naming the file in error, when it is absent,
    // not a regular file, larger than kMaxBytes or not a catalogue.
    static std::optional<Catalogue> Load(const std::filesystem::path& file, std::string& error);

    // The translation of words without a plural; null when the catalogue has none.
    const std::string* Find(std::string_view english) const;
    // The form for n of the words whose English singular this is; null when it has none.
    const std::string* FindPlural(std::string_view singular, std::uint64_t n) const;

    std::size_t size() const { return entries_.size(); }
    // Translations left out for not being UTF-8.
    std::size_t dropped() const { return dropped_; }
    const PluralRule& plural() const { return plural_; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    struct Entry {
        std::vector<std::string> forms;
        bool hasPlural = false;
    };

    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
    PluralRule plural_;
    std::size_t dropped_ = 0;
};

}  // namespace platform
