#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace plinkora_test {

// The bytes of a compiled gettext catalogue as msgfmt lays them out: the header, the table
// of English texts, the table of translations, then the texts themselves, each followed by
// a NUL. A plural's English is "singular\0plural" and its translation the forms joined by
// NULs. Either byte order.
struct MoText {
    std::string english;
    std::string translated;
};

inline std::string MoBytes(const std::vector<MoText>& texts, bool bigEndian = false) {
    std::string out;
    auto word = [&out, bigEndian](std::uint32_t w) {
        for (int k = 0; k < 4; ++k) {
            const int shift = bigEndian ? 8 * (3 - k) : 8 * k;
            out.push_back(static_cast<char>((w >> shift) & 0xFF));
        }
    };
    const auto count = static_cast<std::uint32_t>(texts.size());
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    std::uint32_t at = translations + 8 * count;
    word(0x950412de);
    word(0);
    word(count);
    word(originals);
    word(translations);
    word(0);
    word(0);
    std::string strings;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> english;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> translated;
    for (const MoText& text : texts) {
        english.emplace_back(static_cast<std::uint32_t>(text.english.size()), at);
        strings += text.english + '\0';
        at += static_cast<std::uint32_t>(text.english.size()) + 1;
    }
    for (const MoText& text : texts) {
        translated.emplace_back(static_cast<std::uint32_t>(text.translated.size()), at);
        strings += text.translated + '\0';
        at += static_cast<std::uint32_t>(text.translated.size()) + 1;
    }
    for (const auto& [length, offset] : english) {
        word(length);
        word(offset);
    }
    for (const auto& [length, offset] : translated) {
        word(length);
        word(offset);
    }
    return out + strings;
}

// The header entry a catalogue starts with.
inline MoText MoHeader(const std::string& plural = "nplurals=2; plural=(n != 1);",
                       const std::string& charset = "UTF-8") {
    return {"",
            "Content-Type: text/plain; charset=" + charset + "\nPlural-Forms: " + plural + "\n"};
}

}  // namespace plinkora_test
