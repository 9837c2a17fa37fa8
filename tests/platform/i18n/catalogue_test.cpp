/*
 * Parses gettext .mo catalogues built in memory, then checks which words can be looked up and
 * which bytes are refused. Parse hands back either a catalogue or nothing with a reason in
 * `error`, so the tests look at the result before they use it. Damage to a single translation
 * drops that entry, while damage to the header, the tables or the offsets refuses the whole file.
 * Load adds the file's name to the reason.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/i18n/Catalogue.h"
#include "tests/support/MoFile.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

using plinkora_test::MoBytes;
using plinkora_test::MoHeader;
using plinkora_test::MoText;

// In a .mo file the singular and plural are one text with a zero byte between them. The length is
// given because a plain literal would end at that byte: "{0} drop" is 8, the zero 1 and "{0}
// drops" 9, together 18.
const std::vector<MoText> kFrench = {
    MoHeader("nplurals=2; plural=(n > 1);"),
    {"Play", "Jouer"},
    {std::string("{0} drop\0{0} drops", 18), std::string("{0} coup\0{0} coups", 18)},
    {"Untranslated", ""},
};

// The byte order is told from the magic number, so the same texts must read alike whichever way
// the numbers were written.
TEST(Catalogue, FindsWordsAndPluralFormsInEitherByteOrder) {
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        std::string error;
        const std::optional<Catalogue> catalogue = Catalogue::Parse(MoBytes(kFrench, big), error);
        ASSERT_TRUE(catalogue.has_value()) << error;
        ASSERT_NE(catalogue->Find("Play"), nullptr);
        EXPECT_EQ(*catalogue->Find("Play"), "Jouer");
        // French counts 0 and 1 alike.
        EXPECT_EQ(*catalogue->FindPlural("{0} drop", 0), "{0} coup");
        EXPECT_EQ(*catalogue->FindPlural("{0} drop", 1), "{0} coup");
        EXPECT_EQ(*catalogue->FindPlural("{0} drop", 2), "{0} coups");
        // A plural is no plain word, nor a plain word a plural; an empty translation is none.
        EXPECT_EQ(catalogue->Find("{0} drop"), nullptr);
        EXPECT_EQ(catalogue->FindPlural("Play", 2), nullptr);
        EXPECT_EQ(catalogue->Find("Untranslated"), nullptr);
        EXPECT_EQ(catalogue->Find("Missing"), nullptr);
        // "Play" and the drop plural are counted; the header and the empty translation are not.
        EXPECT_EQ(catalogue->size(), 2u);
    }
}

TEST(Catalogue, LeavesOutTranslationsThatAreNotUtf8) {
    std::string error;
    // Five entries break UTF-8, each in its own way: a byte of another encoding, a slash spelt in
    // two bytes, the surrogate U+D800, two bytes of a three-byte character, and U+110000, one past
    // the last code point. The four-byte character is valid and stays.
    const std::optional<Catalogue> catalogue =
        Catalogue::Parse(MoBytes({MoHeader(),
                                  {"Play", "Spielen"},
                                  {"Latin-1", "Gr\xF6\xDF"},
                                  {"Overlong", "\xC0\xAF"},
                                  {"Surrogate", "\xED\xA0\x80"},
                                  {"Cut short", "ab\xE2\x82"},
                                  {"Past Unicode", "\xF4\x90\x80\x80"},
                                  {"Four bytes", "\xF0\x9F\x8E\xB2"}}),
                         error);
    ASSERT_TRUE(catalogue.has_value()) << error;
    EXPECT_EQ(catalogue->dropped(), 5u);
    EXPECT_EQ(*catalogue->Find("Play"), "Spielen");
    EXPECT_EQ(*catalogue->Find("Four bytes"), "\xF0\x9F\x8E\xB2");
    EXPECT_EQ(catalogue->Find("Latin-1"), nullptr);
}

// A word of the little-endian catalogue of kFrench at a byte offset.
void Poke(std::string& bytes, std::size_t at, std::uint32_t value) {
    // The lowest byte goes first: 2u << 16 is written as 00 00 02 00. The length of the bytes
    // stays the same, so a case made this way is wrong in that one number only.
    for (int k = 0; k < 4; ++k)
        bytes[at + static_cast<std::size_t>(k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

TEST(Catalogue, RefusesBytesThatAreNoCatalogueWithWhy) {
    const std::string good = MoBytes(kFrench);
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    std::vector<Case> cases = {
        {"empty", "", "too short"},
        {"a header cut short", good.substr(0, 20), "too short"},
        {"a text file", "msgid \"Play\"\nmsgstr \"Jouer\"\n", "no .mo magic"},
        {"the texts cut off", good.substr(0, good.size() - 12), "past the end"},
        {"the tables cut off", good.substr(0, 40), "runs past the end"},
        {"Latin-1 catalogue",
         MoBytes({MoHeader("nplurals=2; plural=(n != 1);", "ISO-8859-1"), {"Play", "Jouer"}}),
         "not in UTF-8"},
        {"a plural rule it cannot read",
         MoBytes({MoHeader("nplurals=2; plural=(n >;"), {"Play", "Jouer"}}), "plural rule"},
    };
    std::string later = good;
    // The revision is at byte 4, its major part in the upper 16 bits, so this asks for major
    // revision 2.
    Poke(later, 4, 2u << 16);
    cases.push_back({"a later revision", later, "later format"});
    std::string huge = good;
    // Byte 8 holds the number of texts. It has to be checked before it sizes or walks anything.
    Poke(huge, 8, 0xFFFFFFFFu);
    cases.push_back({"a forged count", huge, "more than it may hold"});
    std::string wild = good;
    // The header is 28 bytes long, and a table entry is a length followed by an offset, so 28 + 4
    // is the offset of the first entry.
    Poke(wild, 28 + 4, 0xFFFFFFF0u);
    cases.push_back({"an offset far out", wild, "past the end"});
    std::string tables = good;
    // Byte 12 says where the first table starts. Four entries of 8 bytes take 32, and 0xFFFFFFF0 +
    // 32 wraps round to 16 in 32 bits, so a bounds check done in that width would let this table
    // through.
    Poke(tables, 12, 0xFFFFFFF0u);
    cases.push_back({"a table far out", tables, "runs past the end"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Catalogue::Parse(c.bytes, error).has_value());
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

// The reason must name the file, since whoever reads it has only the message to go by. A missing
// file, one with the wrong content and a folder each fail without a crash, and a good file then
// loads with the same `error` string.
TEST(Catalogue, LoadNamesTheFileItCannotUse) {
    const plinkora_test::TempDir dir;
    std::string error;
    EXPECT_FALSE(Catalogue::Load(dir / "absent.mo", error).has_value());
    EXPECT_NE(error.find("absent.mo"), std::string::npos) << error;
    plinkora_test::WriteFile(dir / "junk.mo", "not a catalogue at all, just words");
    EXPECT_FALSE(Catalogue::Load(dir / "junk.mo", error).has_value());
    EXPECT_NE(error.find("junk.mo"), std::string::npos) << error;
    EXPECT_NE(error.find("not a catalogue"), std::string::npos) << error;
    EXPECT_FALSE(Catalogue::Load(dir.path(), error).has_value()) << "a folder is no catalogue";
    plinkora_test::WriteFile(dir / "fr.mo", MoBytes(kFrench));
    const std::optional<Catalogue> loaded = Catalogue::Load(dir / "fr.mo", error);
    ASSERT_TRUE(loaded.has_value()) << error;
    EXPECT_EQ(*loaded->Find("Play"), "Jouer");
}

}  // namespace
}  // namespace platform
