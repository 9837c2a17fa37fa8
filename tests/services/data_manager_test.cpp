/*
 * Checks DataManager's settings against an in-memory preference store that notes the reads, writes
 * and flushes reaching it. A table gives, for each setting listed, its key, its default, a sample
 * write and what that write leaves in the store. Two tests walk the table; the others cover what a
 * row cannot show, such as inverted booleans, stored zeros and values of the wrong type.
 * DataManager's accessors take no store argument, so the fixture puts the recording store in place
 * for the length of a test, and direct Prefs calls reach the same store.
 */
#include "services/DataManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsInMemory.h"
#include "platform/prefs/PrefsScope.h"
#include "services/AdUnitDefaults.h"
#include "services/GameEnums.h"

namespace {

using platform::PrefEntry;
using platform::Prefs;
using platform::PrefValue;
using plinkora::DataManager;
using Value = std::variant<bool, int, float, std::string>;

// Naming the alternative outright fixes the type as well as the number, so a setter that stored
// 1.0f where Int(1) is expected would not compare equal.
PrefValue Int(std::int32_t v) {
    return PrefValue(std::in_place_type<std::int32_t>, v);
}
PrefValue Float(float v) {
    return PrefValue(std::in_place_type<float>, v);
}
PrefValue Text(std::string v) {
    return PrefValue(std::in_place_type<std::string>, std::move(v));
}

// A memory store that records every read, write and flush reaching it.
class RecordingPrefs : public platform::PrefsInMemory {
public:
    // The key is noted before the lookup, so a read of an absent key counts too.
    const PrefValue* Find(std::string_view key) const override {
        reads.emplace_back(key);
        return PrefsInMemory::Find(key);
    }
    void Set(std::string_view key, PrefValue value) override {
        // The record takes a copy first, because the next statement moves the value into the
        // store.
        writes.push_back({std::string(key), value});
        PrefsInMemory::Set(key, std::move(value));
    }
    void Flush() override { ++flushes; }

    // Clears the record but not the stored values, so a test can count afresh for each row while
    // earlier writes stay in place.
    void Forget() {
        reads.clear();
        writes.clear();
        flushes = 0;
    }

    // Mutable because Find is const and still has to add to it.
    mutable std::vector<std::string> reads;
    std::vector<PrefEntry> writes;
    int flushes = 0;
};

// One row of the table. Getter and setter share a name in DataManager, so the row wraps each call
// in a lambda.
struct Setting {
    const char* name;
    const char* key;
    // Variants compare equal only when they hold the same alternative, so the literal's type
    // matters: 5.0f, not 5, for a float setting. Text is spelt std::string because under the first
    // C++17 rules a bare literal would select bool.
    Value fresh;  // what a fresh install reads
    std::function<Value()> get;
    std::function<void()> setSample;
    // Differs from sample for the inverted booleans: ShowOpenAds(false) stores Int(1) and then
    // reads back as false.
    PrefValue stored;  // what the sample write puts in the store
    Value sample;      // what the getter reads after it
    // True in three rows: NumberRevive, AppPromotionData and UserName. The other setters must
    // leave the flush to someone else.
    bool flushes;
};

const std::vector<Setting>& Settings() {
    using D = DataManager;
    // Where the default is written out here, the sample differs from it, so a getter that ignored
    // the store and returned its default would fail the read-back.
    static const std::vector<Setting> table = {
        {"NumberPlay", "NUMBER_PLAY", 0, [] { return Value(D::NumberPlay()); },
         [] { D::NumberPlay(12); }, Int(12), 12, false},
        {"ShowOpenAds", "SHOW_OPEN_AD", true, [] { return Value(D::ShowOpenAds()); },
         [] { D::ShowOpenAds(false); }, Int(1), false, false},
        {"DelayFullBanner", "DELAY_FULLBANNER", 5.0f, [] { return Value(D::DelayFullBanner()); },
         [] { D::DelayFullBanner(8.5f); }, Float(8.5f), 8.5f, false},
        {"DelayFullBannerStart", "DELAY_FULLBANNER_START", 3.0f,
         [] { return Value(D::DelayFullBannerStart()); }, [] { D::DelayFullBannerStart(1.5f); },
         Float(1.5f), 1.5f, false},
        {"DelayAd", "DELAY_AD", 0.5f, [] { return Value(D::DelayAd()); }, [] { D::DelayAd(0.25f); },
         Float(0.25f), 0.25f, false},
        {"IsFirstTimePlay", "FIRST_TIME_PLAY", true, [] { return Value(D::IsFirstTimePlay()); },
         [] { D::IsFirstTimePlay(false); }, Int(1), false, false},
        {"PercentShowStart", "PERCENT_SHOW_START", 0.0f,
         [] { return Value(D::PercentShowStart()); }, [] { D::PercentShowStart(0.3f); },
         Float(0.3f), 0.3f, false},
        {"PercentShowCross", "PERCENT_SHOW_CROSS", 0.0f,
         [] { return Value(D::PercentShowCross()); }, [] { D::PercentShowCross(0.7f); },
         Float(0.7f), 0.7f, false},
        {"ShowCross", "SHOW_CROSS", 0, [] { return Value(D::ShowCross()); },
         [] { D::ShowCross(1); }, Int(1), 1, false},
        {"ShowCrossIngame", "SHOW_CROSS_INGAME", 0, [] { return Value(D::ShowCrossIngame()); },
         [] { D::ShowCrossIngame(1); }, Int(1), 1, false},
        {"CanShowRate", "SHOW_RATE", true, [] { return Value(D::CanShowRate()); },
         [] { D::CanShowRate(false); }, Int(1), false, false},
        {"NumberRevive", "REVIVE", 3, [] { return Value(D::NumberRevive()); },
         [] { D::NumberRevive(2); }, Int(2), 2, true},
        {"AppPromotionData", "APP_PROMOTION_DATA", std::string(),
         [] { return Value(D::AppPromotionData()); }, [] { D::AppPromotionData("[{}]"); },
         Text("[{}]"), std::string("[{}]"), true},
        {"ShowAd", "ShowAd", 0, [] { return Value(D::ShowAd()); }, [] { D::ShowAd(1); }, Int(1), 1,
         false},
        {"ShowAdAtStart", "SHOW_FULLBANNER_START", 0, [] { return Value(D::ShowAdAtStart()); },
         [] { D::ShowAdAtStart(1); }, Int(1), 1, false},
        {"ShowOrviaAds", "ORVIA_ADS", 0, [] { return Value(D::ShowOrviaAds()); },
         [] { D::ShowOrviaAds(1); }, Int(1), 1, false},
        {"SpeedUp", "SPEED_UP", 0.2f, [] { return Value(D::SpeedUp()); }, [] { D::SpeedUp(0.4f); },
         Float(0.4f), 0.4f, false},
        {"Message", "MESSAGE", std::string("Come back and Play Stackora Vexel now!"),
         [] { return Value(D::Message()); }, [] { D::Message("See you"); }, Text("See you"),
         std::string("See you"), false},
        {"UserName", "USER_NAME", std::string(), [] { return Value(D::UserName()); },
         [] { D::UserName("Ada"); }, Text("Ada"), std::string("Ada"), true},
        {"TimeNoti", "TIME_NOTI", 24, [] { return Value(D::TimeNoti()); }, [] { D::TimeNoti(72); },
         Int(72), 72, false},
        {"ShowNativeAd", "ShowNativeAd", 1, [] { return Value(D::ShowNativeAd()); },
         [] { D::ShowNativeAd(0); }, Int(0), 0, false},
        {"AdmobBanner", "ADMOB_BANNER", std::string(plinkora::AdUnitDefaults::Banner),
         [] { return Value(D::AdmobBanner()); }, [] { D::AdmobBanner("b"); }, Text("b"),
         std::string("b"), false},
        {"AdmobFullBanner", "ADMOB_FULL_BANNER",
         std::string(plinkora::AdUnitDefaults::Interstitial),
         [] { return Value(D::AdmobFullBanner()); }, [] { D::AdmobFullBanner("i"); }, Text("i"),
         std::string("i"), false},
        {"AdmobVideo", "ADMOB_VIDEO", std::string(plinkora::AdUnitDefaults::RewardedVideo),
         [] { return Value(D::AdmobVideo()); }, [] { D::AdmobVideo("v"); }, Text("v"),
         std::string("v"), false},
        {"NativeAd", "NATIVE_AD", std::string(plinkora::AdUnitDefaults::Native),
         [] { return Value(D::NativeAd()); }, [] { D::NativeAd("n"); }, Text("n"), std::string("n"),
         false},
        {"ShowAdaptive", "ADAPTIVE_BANNER", true, [] { return Value(D::ShowAdaptive()); },
         [] { D::ShowAdaptive(false); }, Int(1), false, false},
        {"TypeBanner", "TYPE_BANNER", 0, [] { return Value(D::TypeBanner()); },
         [] { D::TypeBanner(2); }, Int(2), 2, false},
    };
    return table;
}

class DataManagerTest : public ::testing::Test {
protected:
    // Must stay declared before scope_, which refers to it: members are built in this order and
    // destroyed in reverse, so the store outlives the scope. GoogleTest makes a new fixture for
    // each test, so a test begins with nothing stored.
    RecordingPrefs store_;
    platform::PrefsScope scope_{store_};
};

TEST_F(DataManagerTest, FreshInstallReadsEachDefaultWithOneReadOfItsKey) {
    for (const Setting& s : Settings()) {
        SCOPED_TRACE(s.name);
        store_.Forget();
        EXPECT_EQ(s.get(), s.fresh);
        // Comparing the whole list catches a second read or a read of another key, not just a
        // missing one. The check on writes shows that a default is returned without being saved.
        EXPECT_EQ(store_.reads, std::vector<std::string>{s.key});
        EXPECT_TRUE(store_.writes.empty());
    }
}

TEST_F(DataManagerTest, SetterWritesItsKeyOnceAndFlushesOnlyWhereDue) {
    for (const Setting& s : Settings()) {
        SCOPED_TRACE(s.name);
        store_.Forget();
        s.setSample();
        // For NumberRevive this expects the single entry REVIVE with Int(2), and then one flush.
        // The getter runs after these checks.
        EXPECT_EQ(store_.writes, (std::vector<PrefEntry>{{s.key, s.stored}}));
        EXPECT_EQ(store_.flushes, s.flushes ? 1 : 0);
        EXPECT_EQ(s.get(), s.sample);
    }
}

// These flags are stored upside down: true is 0 and false is 1.
TEST_F(DataManagerTest, InvertedBooleansStoreZeroForTrue) {
    struct Flag {
        const char* key;
        // The pointer's type picks the overload, so the same function name can fill both this
        // field and the setter's.
        bool (*get)();
        void (*set)(bool);
    };
    const Flag flags[] = {
        {"SHOW_OPEN_AD", DataManager::ShowOpenAds, DataManager::ShowOpenAds},
        {"FIRST_TIME_PLAY", DataManager::IsFirstTimePlay, DataManager::IsFirstTimePlay},
        {"SHOW_RATE", DataManager::CanShowRate, DataManager::CanShowRate},
        {"ADAPTIVE_BANNER", DataManager::ShowAdaptive, DataManager::ShowAdaptive},
    };
    for (const Flag& f : flags) {
        SCOPED_TRACE(f.key);
        f.set(false);
        // The fallback of -100 is neither 0 nor 1, so a setter that wrote nothing cannot pass by
        // accident.
        EXPECT_EQ(Prefs::GetInt(f.key, -100), 1);
        EXPECT_FALSE(f.get());
        f.set(true);
        EXPECT_EQ(Prefs::GetInt(f.key, -100), 0);
        EXPECT_TRUE(f.get());
        // Any stored number but 0 counts as false, negative ones included.
        for (int stored : {7, -1, 2}) {
            Prefs::SetInt(f.key, stored);
            EXPECT_FALSE(f.get()) << "stored " << stored;
        }
        // The loop above left 2 stored, which reads as false, so the true seen next comes from the
        // key being absent.
        Prefs::DeleteKey(f.key);
        EXPECT_TRUE(f.get());
    }
}

TEST_F(DataManagerTest, DefaultOnlyWhenTheKeyIsAbsent) {
    // Each value stored here is zero or empty and differs from its setting's default (5.0, 3, a
    // sentence and 1), so a getter that took zero or empty for "not set" would be caught.
    Prefs::SetFloat("DELAY_FULLBANNER", 0.0f);
    Prefs::SetInt("REVIVE", 0);
    Prefs::SetString("MESSAGE", "");
    Prefs::SetInt("ShowNativeAd", 0);
    EXPECT_EQ(DataManager::DelayFullBanner(), 0.0f);
    EXPECT_EQ(DataManager::NumberRevive(), 0);
    EXPECT_EQ(DataManager::Message(), "");
    EXPECT_EQ(DataManager::ShowNativeAd(), 0);
}

TEST_F(DataManagerTest, AppPromotionDataLivesUnderTheDataKey) {
    EXPECT_EQ(plinkora::GameEnums::APP_PROMOTION, "APP_PROMOTION_DATA");
    // A decoy under the constant's own name: it must not be picked up, since the constant's value
    // is the longer key.
    Prefs::SetString("APP_PROMOTION", "wrong key");
    EXPECT_EQ(DataManager::AppPromotionData(), "");
    Prefs::SetString("APP_PROMOTION_DATA", "[{\"id\":\"a\"}]");
    EXPECT_EQ(DataManager::AppPromotionData(), "[{\"id\":\"a\"}]");
}

// Guards against caching: the getter has already returned 0 when the 4 arrives through Prefs, and
// must still see it. The increment then reads 4 and stores 5.
TEST_F(DataManagerTest, ReadsSeeEveryOtherWriteAtOnce) {
    EXPECT_EQ(DataManager::NumberPlay(), 0);
    Prefs::SetInt("NUMBER_PLAY", 4);
    EXPECT_EQ(DataManager::NumberPlay(), 4);
    DataManager::NumberPlay(DataManager::NumberPlay() + 1);
    EXPECT_EQ(Prefs::GetInt("NUMBER_PLAY"), 5);
    // A value some other code stored as the wrong type reads as the default.
    Prefs::SetString("DELAY_AD", "0.1");
    // The text is not parsed as a number, so the result is 0.5 and not 0.1.
    EXPECT_EQ(DataManager::DelayAd(), 0.5f);
}

}  // namespace
