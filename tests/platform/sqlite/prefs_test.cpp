/*
 * Checks the contract of the static Prefs calls. Each PrefsSemantics case runs twice, over a
 * memory store and over a SQLite file, so the two cannot drift apart. The fixture opens a
 * PrefsScope first, and the static calls in the test body then reach that scope's store without
 * being handed it. The PrefsText cases need no store: they turn values and type names into text
 * and back.
 */
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "platform/prefs/PrefsScope.h"
#include "platform/sqlite/SqlitePrefsStore.h"
#include "tests/support/TempDir.h"

namespace {

using platform::PrefEntry;
using platform::Prefs;
using platform::PrefType;
using platform::PrefValue;

enum class Store { Memory, Sqlite };

// The store semantics the game relies on, the same for the memory and the SQLite store.
class PrefsSemantics : public ::testing::TestWithParam<Store> {
protected:
    // The SQLite store is made before the scope, which is handed a reference to it. The memory
    // case passes no store and leaves sqlite_ null.
    PrefsSemantics() {
        if (GetParam() == Store::Sqlite) {
            sqlite_ = std::make_unique<platform::SqlitePrefsStore>(dir_ / "prefs-10.sqlite");
            scope_ = std::make_unique<platform::PrefsScope>(*sqlite_);
        } else {
            scope_ = std::make_unique<platform::PrefsScope>();
        }
    }

    // Members are destroyed in reverse order: the scope goes first, then the store it refers to,
    // then the folder holding the file. Reordering these fields would break that.
    plinkora_test::TempDir dir_;
    std::unique_ptr<platform::SqlitePrefsStore> sqlite_;
    std::unique_ptr<platform::PrefsScope> scope_;
};

INSTANTIATE_TEST_SUITE_P(Stores, PrefsSemantics, ::testing::Values(Store::Memory, Store::Sqlite),
                         [](const auto& info) {
                             return info.param == Store::Memory ? "Memory" : "Sqlite";
                         });

TEST_P(PrefsSemantics, AbsentKeyReadsTheCallersDefault) {
    EXPECT_EQ(Prefs::GetInt("NUMBER_PLAY"), 0);
    EXPECT_EQ(Prefs::GetInt("NUMBER_PLAY", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("DELAY_AD"), 0.0f);
    EXPECT_EQ(Prefs::GetFloat("DELAY_AD", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::GetString("MESSAGE"), "");
    EXPECT_EQ(Prefs::GetString("MESSAGE", "hello"), "hello");
    EXPECT_FALSE(Prefs::HasKey("NUMBER_PLAY"));
}

TEST_P(PrefsSemantics, ValueReadAsAnotherTypeReadsAsTheDefault) {
    struct Case {
        const char* key;
        PrefType stored;
    };
    // The key names the type written under it, so a failure traced by key also tells which stored
    // type was read.
    const Case cases[] = {
        {"an_int", PrefType::Int}, {"a_float", PrefType::Float}, {"a_string", PrefType::String}};
    // All three keys are written before the first read, so each read happens with values of the
    // other types present in the same store.
    for (const Case& c : cases) {
        switch (c.stored) {
            case PrefType::Int:
                Prefs::SetInt(c.key, 5);
                break;
            case PrefType::Float:
                Prefs::SetFloat(c.key, 2.5f);
                break;
            case PrefType::String:
                Prefs::SetString(c.key, "5");
                break;
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // No conversion takes place between types: "a_string" holds "5", yet GetInt gives -1, and
        // "an_int" holds 5, yet GetString gives "none". The defaults differ from all stored
        // values, so a default cannot pass for a hit.
        EXPECT_EQ(Prefs::GetInt(c.key, -1), c.stored == PrefType::Int ? 5 : -1);
        EXPECT_EQ(Prefs::GetFloat(c.key, -1.5f), c.stored == PrefType::Float ? 2.5f : -1.5f);
        EXPECT_EQ(Prefs::GetString(c.key, "none"), c.stored == PrefType::String ? "5" : "none");
        // The key counts as present whichever type it holds, even where two of the three getters
        // fell back to the default.
        EXPECT_TRUE(Prefs::HasKey(c.key));
    }
}

TEST_P(PrefsSemantics, WriteIsVisibleAtOnceAndReplacesTheType) {
    Prefs::SetInt("SCORE", 10);
    EXPECT_EQ(Prefs::GetInt("SCORE"), 10);
    Prefs::SetInt("SCORE", 25);
    EXPECT_EQ(Prefs::GetInt("SCORE"), 25);

    Prefs::SetString("SCORE", "25");
    EXPECT_EQ(Prefs::GetInt("SCORE", -1), -1);
    EXPECT_EQ(Prefs::GetString("SCORE"), "25");
    // The text took the place of the number under the same key. Two entries here would mean that a
    // key can hold one value per type.
    ASSERT_EQ(Prefs::Entries().size(), 1u);
}

TEST_P(PrefsSemantics, KeysAreCaseSensitive) {
    Prefs::SetInt("Sound", 1);
    EXPECT_EQ(Prefs::GetInt("sound", 0), 0);
    EXPECT_FALSE(Prefs::HasKey("SOUND"));
    EXPECT_EQ(Prefs::GetInt("Sound", 0), 1);
}

TEST_P(PrefsSemantics, DeleteKeyRemovesThatKeyOnly) {
    Prefs::SetInt("GameOver", 1);
    Prefs::SetInt("SCORE", 40);
    Prefs::DeleteKey("GameOver");
    // Deleting a key that was never written has to pass quietly and leave the others alone.
    Prefs::DeleteKey("never-written");
    EXPECT_FALSE(Prefs::HasKey("GameOver"));
    EXPECT_EQ(Prefs::GetInt("GameOver", 3), 3);
    EXPECT_EQ(Prefs::GetInt("SCORE"), 40);
}

TEST_P(PrefsSemantics, EntriesAreSortedByKeyWithTheirTypes) {
    Prefs::SetString("b", "two");
    Prefs::SetFloat("c", 0.25f);
    // Written in the order b, c, a and expected as a, b, c, so insertion order cannot satisfy the
    // comparison.
    Prefs::SetInt("a", -1);
    const std::vector<PrefEntry> expected = {
        {"a", PrefValue(std::in_place_type<std::int32_t>, -1)},
        {"b", PrefValue(std::in_place_type<std::string>, "two")},
        {"c", PrefValue(std::in_place_type<float>, 0.25f)},
    };
    EXPECT_EQ(Prefs::Entries(), expected);
}

TEST_P(PrefsSemantics, ExtremeValuesReadBackExactly) {
    Prefs::SetInt("min", std::numeric_limits<int>::min());
    Prefs::SetInt("max", std::numeric_limits<int>::max());
    Prefs::SetFloat("tenth", 0.1f);
    // The smallest subnormal float turns into zero if it is rounded or flushed on the way through
    // the store.
    Prefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    Prefs::SetString("empty", "");
    EXPECT_EQ(Prefs::GetInt("min", 1), std::numeric_limits<int>::min());
    EXPECT_EQ(Prefs::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(Prefs::GetFloat("tenth"), 0.1f);
    EXPECT_EQ(Prefs::GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(Prefs::HasKey("empty"));
    // An empty text is a stored value, not an absent one, so the caller's default must not replace
    // it.
    EXPECT_EQ(Prefs::GetString("empty", "default"), "");
}

TEST(PrefsScope, GivesEachScopeItsOwnStoreAndRestoresTheOneBefore) {
    platform::PrefsScope outer;
    Prefs::SetInt("BestScore", 120);
    {
        platform::PrefsScope inner;
        // The inner scope hides the outer store completely; reads do not fall through to it.
        EXPECT_FALSE(Prefs::HasKey("BestScore"));
        Prefs::SetInt("SCORE", 3);
    }
    EXPECT_EQ(Prefs::GetInt("BestScore"), 120);
    EXPECT_FALSE(Prefs::HasKey("SCORE"));
    // Comparing addresses shows that the very same store is back, not a copy with equal contents.
    EXPECT_EQ(&Prefs::Backend(), &outer.backend());
}

TEST(PrefsText, ParseTakesTheWholeTextOrNothing) {
    struct Case {
        PrefType type;
        const char* text;
        std::optional<PrefValue> expected;
    };
    // Int covers the exact 32-bit range: 2147483647 parses and 2147483648 does not. Trailing or
    // leading characters refuse the whole text, so "12abc" is not 12. Float refuses 1e40, which is
    // beyond its range, as well as "nan" and "inf". An empty text is valid for String alone.
    const Case cases[] = {
        {PrefType::Int, "42", PrefValue(std::in_place_type<std::int32_t>, 42)},
        {PrefType::Int, "-2147483648", PrefValue(std::in_place_type<std::int32_t>, INT32_MIN)},
        {PrefType::Int, "2147483647", PrefValue(std::in_place_type<std::int32_t>, INT32_MAX)},
        {PrefType::Int, "2147483648", std::nullopt},
        {PrefType::Int, "12abc", std::nullopt},
        {PrefType::Int, "1.5", std::nullopt},
        {PrefType::Int, " 1", std::nullopt},
        {PrefType::Int, "", std::nullopt},
        {PrefType::Float, "0.5", PrefValue(std::in_place_type<float>, 0.5f)},
        {PrefType::Float, "-3", PrefValue(std::in_place_type<float>, -3.0f)},
        {PrefType::Float, "1e3", PrefValue(std::in_place_type<float>, 1000.0f)},
        {PrefType::Float, "1e40", std::nullopt},
        {PrefType::Float, "nan", std::nullopt},
        {PrefType::Float, "inf", std::nullopt},
        {PrefType::Float, "0.5s", std::nullopt},
        {PrefType::Float, "", std::nullopt},
        {PrefType::String, "", PrefValue(std::in_place_type<std::string>, "")},
        {PrefType::String, "a b\tc", PrefValue(std::in_place_type<std::string>, "a b\tc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Prefs::TypeName(c.type)) + " '" + c.text + "'");
        EXPECT_EQ(Prefs::Parse(c.type, c.text), c.expected);
    }
}

TEST(PrefsText, FloatTextReadsBackAsTheSameFloat) {
    // 0.1f and a third have no exact binary form, and the last two sit at the largest and the
    // smallest normal float, where too few digits in the text would show.
    for (float v : {0.5f, 0.1f, 5.0f, -0.2f, 1.0f / 3.0f, 3.4028235e38f, 1.17549435e-38f}) {
        const std::string text = Prefs::ToText(PrefValue(std::in_place_type<float>, v));
        const auto back = Prefs::Parse(PrefType::Float, text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(std::get<float>(*back), v) << text;
    }
    // A whole float is written without a decimal point, so the text alone does not tell 5.0f from
    // the integer 5; the type has to be kept beside it.
    EXPECT_EQ(Prefs::ToText(PrefValue(std::in_place_type<float>, 5.0f)), "5");
    EXPECT_EQ(Prefs::ToText(PrefValue(std::in_place_type<std::int32_t>, -17)), "-17");
}

TEST(PrefsText, TypeNamesReadBack) {
    for (PrefType type : {PrefType::Int, PrefType::Float, PrefType::String}) {
        EXPECT_EQ(Prefs::ParseType(Prefs::TypeName(type)), type);
    }
    EXPECT_EQ(Prefs::ParseType("double"), std::nullopt);
    // Type names are matched with their case: "Int" is refused, although the enumerator is spelled
    // that way.
    EXPECT_EQ(Prefs::ParseType("Int"), std::nullopt);
}

}  // namespace
