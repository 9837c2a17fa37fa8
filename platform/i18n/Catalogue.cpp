/*
 * Turns the bytes of a compiled gettext catalogue into a map from English words to their
 * translated forms, and answers lookups from that map. Load reads the file within a size limit and
 * hands the text to Parse, which checks the header, then both tables, then each text before using
 * it. The strings are copied into the map, so the catalogue outlives the bytes it came from. One
 * entry with empty English carries the plural rule, which FindPlural applies later to pick a form
 * for a count.
 */
#include "platform/i18n/Catalogue.h"

#include <algorithm>
#include <cctype>

#include "platform/files/OutsideFile.h"

namespace platform {

namespace {

// The first four bytes are read as little-endian whatever the machine. A file in that order gives
// the first value; one written big-endian begins 95 04 12 de and so gives the second, which tells
// Parse to swap every later word.
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;
constexpr std::size_t kHeaderBytes = 28;
// More texts than a game has; keeps a forged count from reserving the memory it names.
constexpr std::uint32_t kMaxTexts = 1u << 16;

// Decodes each character to its code point instead of just checking the byte pattern, since some
// well-formed patterns are still not UTF-8. E2 82 AC, for example, gives 2, then 0x82, then
// 0x20AC, which passes. A zero byte counts as plain ASCII, so plural forms joined by zero bytes
// can be checked in one call.
bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int more = 0;
        std::uint32_t point = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1;
            point = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            point = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            point = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + more, so that index must exist before the loop
        // below reads it; a character cut off by the end of the text fails here.
        if (i + static_cast<std::size_t>(more) >= s.size()) return false;
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points past Unicode's end are not UTF-8.
        static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, under the 0x80 a two-byte form must reach; ED A0 80 gives the
        // surrogate 0xD800; F4 90 80 80 gives 0x110000. All three are refused.
        if (point < kLeast[more] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// Plural texts hold their forms in one string with zero bytes between them. The result has at
// least one part, even for empty input, so callers may use front() unchecked; the views point into
// s.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = s.find('\0');
        parts.push_back(s.substr(0, end));
        if (end == std::string_view::npos) return parts;
        s = s.substr(end + 1);
    }
}

// A header field's value ("Plural-Forms: nplurals=2; ...\n"), or empty.
std::string_view Field(std::string_view header, std::string_view name) {
    for (std::size_t at = 0; at < header.size();) {
        std::size_t end = header.find('\n', at);
        if (end == std::string_view::npos) end = header.size();
        const std::string_view line = header.substr(at, end - at);
        if (line.size() > name.size() && line.substr(0, name.size()) == name &&
            line[name.size()] == ':') {
            return line.substr(name.size() + 1);
        }
        at = end + 1;
    }
    return {};
}

// Reads numbers and texts in the file's byte order. Word does no bounds check: the caller must
// know that four bytes exist at the offset, which Parse ensures by checking the header size and
// both tables first.
class Reader {
public:
    Reader(std::string_view bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}

    std::uint32_t Word(std::size_t at) const {
        std::uint32_t w = 0;
        for (int k = 0; k < 4; ++k) {
            const auto byte = static_cast<unsigned char>(bytes_[at + static_cast<std::size_t>(k)]);
            w |= static_cast<std::uint32_t>(byte) << (swapped_ ? 8 * (3 - k) : 8 * k);
        }
        return w;
    }
    // The text a table's entry i names, or nothing when it lies outside the file.
    std::optional<std::string_view> Text(std::uint32_t table, std::uint32_t i) const {
        // An entry is eight bytes, the length and then the offset of its text. The sums are made
        // in 64 bits because an offset near 4 GiB plus a length would wrap in 32 and seem to fit.
        const std::uint64_t entry = static_cast<std::uint64_t>(table) + 8ull * i;
        const std::uint32_t length = Word(static_cast<std::size_t>(entry));
        const std::uint32_t offset = Word(static_cast<std::size_t>(entry + 4));
        if (static_cast<std::uint64_t>(offset) + length > bytes_.size()) return std::nullopt;
        return bytes_.substr(offset, length);
    }

private:
    std::string_view bytes_;
    bool swapped_;
};

}  // namespace

std::optional<Catalogue> Catalogue::Parse(std::string_view bytes, std::string& error) {
    if (bytes.size() < kHeaderBytes) {
        error = "too short to be a catalogue";
        return std::nullopt;
    }
    const std::uint32_t magic = Reader(bytes, false).Word(0);
    if (magic != kMagic && magic != kMagicSwapped) {
        error = "not a catalogue (no .mo magic number)";
        return std::nullopt;
    }
    const Reader read(bytes, magic == kMagicSwapped);
    // The high half of this word is the major revision; 0 and 1 are accepted, whatever the minor
    // one in the low half.
    if ((read.Word(4) >> 16) > 1) {
        error =
            "a catalogue of a later format (revision " + std::to_string(read.Word(4) >> 16) + ")";
        return std::nullopt;
    }
    const std::uint32_t count = read.Word(8);
    const std::uint32_t originals = read.Word(12);
    const std::uint32_t translations = read.Word(16);
    if (count > kMaxTexts) {
        error = "a catalogue of " + std::to_string(count) + " texts, more than it may hold";
        return std::nullopt;
    }
    // Both tables must fit whole before the loop, since Text reads entries without checking them.
    // With a count of 10 and a table at byte 28, the file needs at least 108 bytes.
    for (const std::uint32_t table : {originals, translations}) {
        if (static_cast<std::uint64_t>(table) + 8ull * count > bytes.size()) {
            error = "the table of texts runs past the end of the catalogue";
            return std::nullopt;
        }
    }
    Catalogue catalogue;
    catalogue.entries_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::optional<std::string_view> english = read.Text(originals, i);
        const std::optional<std::string_view> translated = read.Text(translations, i);
        if (!english || !translated) {
            error = "text " + std::to_string(i) + " lies past the end of the catalogue";
            return std::nullopt;
        }
        // The empty English text is the catalogue's header, not words to show, so it is read for
        // its fields and never stored. Its place in the table does not matter, as the plural rule
        // is used only at lookup.
        if (english->empty()) {
            const std::string_view type = Field(*translated, "Content-Type");
            // When no charset is named, find gives npos, min turns that into the field's size, and
            // the result is an empty string, which is accepted. ASCII passes too, being a subset
            // of UTF-8.
            std::string charset(type.substr(std::min(type.find("charset="), type.size())));
            std::transform(charset.begin(), charset.end(), charset.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (!charset.empty() && charset != "charset=utf-8" && charset != "charset=ascii") {
                error = "a catalogue not in UTF-8 (" + charset + ")";
                return std::nullopt;
            }
            const std::string_view rule = Field(*translated, "Plural-Forms");
            if (!rule.empty()) {
                std::optional<PluralRule> plural = PluralRule::Parse(rule);
                if (!plural) {
                    error = "the catalogue's plural rule cannot be read";
                    return std::nullopt;
                }
                catalogue.plural_ = *plural;
            }
            continue;
        }
        // An empty translation means the words are not translated yet; without an entry, a lookup
        // gives null.
        if (translated->empty()) continue;
        // The joined forms are judged together, so one bad form leaves out the whole entry and
        // counts once.
        if (!ValidUtf8(*translated)) {
            ++catalogue.dropped_;
            continue;
        }
        const std::vector<std::string_view> ids = Split(*english);
        Entry entry;
        entry.hasPlural = ids.size() > 1;
        for (const std::string_view form : Split(*translated))
            entry.forms.emplace_back(form);
        // Only the singular is the key, which is why FindPlural needs no plural words. If the same
        // English comes twice, the later entry wins.
        catalogue.entries_.insert_or_assign(std::string(ids.front()), std::move(entry));
    }
    return catalogue;
}

std::optional<Catalogue> Catalogue::Load(const std::filesystem::path& file, std::string& error) {
    const OutsideFile::Result read = OutsideFile::Read(file, {kMaxBytes});
    if (!read) {
        error = read.Message("the catalogue");
        return std::nullopt;
    }
    std::string why;
    std::optional<Catalogue> catalogue = Parse(read.text, why);
    if (!catalogue) error = "the catalogue " + file.string() + " is not used: " + why;
    return catalogue;
}

const std::string* Catalogue::Find(std::string_view english) const {
    const auto it = entries_.find(english);
    // Words with a plural are found only through FindPlural and the others only here, so a caller
    // using the wrong one gets null, not an arbitrary form.
    if (it == entries_.end() || it->second.hasPlural) return nullptr;
    return &it->second.forms.front();
}

const std::string* Catalogue::FindPlural(std::string_view singular, std::uint64_t n) const {
    const auto it = entries_.find(singular);
    if (it == entries_.end() || !it->second.hasPlural) return nullptr;
    const auto form = static_cast<std::size_t>(plural_.FormFor(n));
    // A catalogue with fewer forms than its rule names has none for this count.
    if (form >= it->second.forms.size() || it->second.forms[form].empty()) return nullptr;
    return &it->second.forms[form];
}

}  // namespace platform
