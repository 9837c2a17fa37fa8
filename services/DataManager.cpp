#include "services/DataManager.h"

#include "platform/prefs/Prefs.h"
#include "services/AdUnitDefaults.h"
#include "services/GameEnums.h"

namespace plinkora {
namespace {

using platform::Prefs;

// The default of 0 is what makes an absent key read as true. Other integers are accepted too: a
// stored 7 reads as false.
bool ReadInverted(std::string_view key) {
    return Prefs::GetInt(key, 0) == 0;
}
// Must stay the mirror of ReadInverted(): true is stored as 0 and false as 1, so a value reads
// back as it was written. Storing a bool the usual way would turn every answer round.
void WriteInverted(std::string_view key, bool value) {
    Prefs::SetInt(key, value ? 0 : 1);
}

}  // namespace

int DataManager::NumberPlay() {
    return Prefs::GetInt(GameEnums::NUMBER_PLAY, 0);
}
void DataManager::NumberPlay(int value) {
    Prefs::SetInt(GameEnums::NUMBER_PLAY, value);
}

bool DataManager::ShowOpenAds() {
    return ReadInverted(GameEnums::SHOW_OPEN_AD);
}
void DataManager::ShowOpenAds(bool value) {
    WriteInverted(GameEnums::SHOW_OPEN_AD, value);
}

// Context::ConvertJsonToData() can replace this 5.0 and the defaults of the two delays below from
// a settings document.
float DataManager::DelayFullBanner() {
    return Prefs::GetFloat(GameEnums::DELAY_FULLBANNER, 5.0f);
}
void DataManager::DelayFullBanner(float value) {
    Prefs::SetFloat(GameEnums::DELAY_FULLBANNER, value);
}

float DataManager::DelayFullBannerStart() {
    return Prefs::GetFloat(GameEnums::DELAY_FULLBANNER_START, 3.0f);
}
void DataManager::DelayFullBannerStart(float value) {
    Prefs::SetFloat(GameEnums::DELAY_FULLBANNER_START, value);
}

float DataManager::DelayAd() {
    return Prefs::GetFloat(GameEnums::DELAY_AD, 0.5f);
}
void DataManager::DelayAd(float value) {
    Prefs::SetFloat(GameEnums::DELAY_AD, value);
}

// Reads true on a new installation and goes on doing so until someone writes false, which stores
// 1. Nothing here changes it on reading.
bool DataManager::IsFirstTimePlay() {
    return ReadInverted(GameEnums::FIRST_TIME_PLAY);
}
void DataManager::IsFirstTimePlay(bool value) {
    WriteInverted(GameEnums::FIRST_TIME_PLAY, value);
}

float DataManager::PercentShowStart() {
    return Prefs::GetFloat(GameEnums::PERCENT_SHOW_START, 0.0f);
}
void DataManager::PercentShowStart(float value) {
    Prefs::SetFloat(GameEnums::PERCENT_SHOW_START, value);
}

float DataManager::PercentShowCross() {
    return Prefs::GetFloat(GameEnums::PERCENT_SHOW_CROSS, 0.0f);
}
void DataManager::PercentShowCross(float value) {
    Prefs::SetFloat(GameEnums::PERCENT_SHOW_CROSS, value);
}

// A plain integer, not one of the inverted settings: 0 is stored as 0 and is also what an absent
// key gives.
int DataManager::ShowCross() {
    return Prefs::GetInt(GameEnums::SHOW_CROSS, 0);
}
void DataManager::ShowCross(int value) {
    Prefs::SetInt(GameEnums::SHOW_CROSS, value);
}

int DataManager::ShowCrossIngame() {
    return Prefs::GetInt(GameEnums::SHOW_CROSS_INGAME, 0);
}
void DataManager::ShowCrossIngame(int value) {
    Prefs::SetInt(GameEnums::SHOW_CROSS_INGAME, value);
}

// The key is SHOW_RATE, but the meaning is flipped: a stored 1 means that CanShowRate() is false.
bool DataManager::CanShowRate() {
    return ReadInverted(GameEnums::SHOW_RATE);
}
void DataManager::CanShowRate(bool value) {
    WriteInverted(GameEnums::SHOW_RATE, value);
}

// Context::LoadConfigFromCache() copies this into numberReviveMax, so a later write here does not
// reach that field until it is called again.
int DataManager::NumberRevive() {
    return Prefs::GetInt(GameEnums::REVIVE, 3);
}
void DataManager::NumberRevive(int value) {
    Prefs::SetInt(GameEnums::REVIVE, value);
    Prefs::Flush();
}

// Holds JSON text as one string: an array, or "null" when the settings document had no array
// there. An empty result means nothing has been stored, so readers must be ready for text that is
// not valid JSON.
std::string DataManager::AppPromotionData() {
    return Prefs::GetString(GameEnums::APP_PROMOTION, "");
}
void DataManager::AppPromotionData(std::string_view value) {
    Prefs::SetString(GameEnums::APP_PROMOTION, value);
    Prefs::Flush();
}

// The key is a literal here and not in GameEnums, so the getter and the setter below must be kept
// the same by hand.
int DataManager::ShowAd() {
    return Prefs::GetInt("ShowAd", 0);
}
void DataManager::ShowAd(int value) {
    Prefs::SetInt("ShowAd", value);
}

// The settings document calls this value "ShowFull", and its key is SHOW_FULLBANNER_START, so a
// search for one name does not find the others.
int DataManager::ShowAdAtStart() {
    return Prefs::GetInt(GameEnums::SHOW_FULLBANNER_START, 0);
}
void DataManager::ShowAdAtStart(int value) {
    Prefs::SetInt(GameEnums::SHOW_FULLBANNER_START, value);
}

int DataManager::ShowOrviaAds() {
    return Prefs::GetInt(GameEnums::ORVIA_ADS, 0);
}
void DataManager::ShowOrviaAds(int value) {
    Prefs::SetInt(GameEnums::ORVIA_ADS, value);
}

float DataManager::SpeedUp() {
    return Prefs::GetFloat(GameEnums::SPEED_UP, 0.2f);
}
void DataManager::SpeedUp(float value) {
    Prefs::SetFloat(GameEnums::SPEED_UP, value);
}

std::string DataManager::Message() {
    return Prefs::GetString(GameEnums::MESSAGE, "Come back and Play Stackora Vexel now!");
}
void DataManager::Message(std::string_view value) {
    Prefs::SetString(GameEnums::MESSAGE, value);
}

std::string DataManager::UserName() {
    return Prefs::GetString(GameEnums::USER_NAME, "");
}
void DataManager::UserName(std::string_view value) {
    Prefs::SetString(GameEnums::USER_NAME, value);
    Prefs::Flush();
}

// Context::Init() takes its reminder hours from its own fixed list, not from this value.
int DataManager::TimeNoti() {
    return Prefs::GetInt(GameEnums::TIME_NOTI, 24);
}
void DataManager::TimeNoti(int value) {
    Prefs::SetInt(GameEnums::TIME_NOTI, value);
}

// Unlike the other integer switches, this one gives 1 when nothing is stored. Its key, too, is a
// literal that must match in both methods.
int DataManager::ShowNativeAd() {
    return Prefs::GetInt("ShowNativeAd", 1);
}
void DataManager::ShowNativeAd(int value) {
    Prefs::SetInt("ShowNativeAd", value);
}

// The unit id from AdUnitDefaults is used while no id is stored, so a stored one takes precedence
// over a changed default. The three other unit ids below work the same way.
std::string DataManager::AdmobBanner() {
    return Prefs::GetString(GameEnums::ADMOB_BANNER, AdUnitDefaults::Banner);
}
void DataManager::AdmobBanner(std::string_view value) {
    Prefs::SetString(GameEnums::ADMOB_BANNER, value);
}

std::string DataManager::AdmobFullBanner() {
    return Prefs::GetString(GameEnums::ADMOB_FULL_BANNER, AdUnitDefaults::Interstitial);
}
void DataManager::AdmobFullBanner(std::string_view value) {
    Prefs::SetString(GameEnums::ADMOB_FULL_BANNER, value);
}

std::string DataManager::AdmobVideo() {
    return Prefs::GetString(GameEnums::ADMOB_VIDEO, AdUnitDefaults::RewardedVideo);
}
void DataManager::AdmobVideo(std::string_view value) {
    Prefs::SetString(GameEnums::ADMOB_VIDEO, value);
}

std::string DataManager::NativeAd() {
    return Prefs::GetString(GameEnums::NATIVE_AD, AdUnitDefaults::Native);
}
void DataManager::NativeAd(std::string_view value) {
    Prefs::SetString(GameEnums::NATIVE_AD, value);
}

// Inverted like the other yes/no settings, so it is true until false is written.
bool DataManager::ShowAdaptive() {
    return ReadInverted(GameEnums::ADAPTIVE_BANNER);
}
void DataManager::ShowAdaptive(bool value) {
    WriteInverted(GameEnums::ADAPTIVE_BANNER, value);
}

int DataManager::TypeBanner() {
    return Prefs::GetInt(GameEnums::TYPE_BANNER, 0);
}
void DataManager::TypeBanner(int value) {
    Prefs::SetInt(GameEnums::TYPE_BANNER, value);
}

}  // namespace plinkora
