/*
 * Runs the one-time start-up, shows interstitial and rewarded adverts, and applies remote settings
 * to the stored ones. A rewarded video's two callbacks wait in static members until the advert
 * layer reports a result to HandleVideoReward, which runs the matching one. A settings document
 * goes through ConvertJsonToData, which parses each value strictly, stores it through DataManager
 * and stops at the first bad one. The promotion list is reached through the bound PromotionSource,
 * from its cache or from the document's array.
 */
#include "context/Context.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "context/PromotionSource.h"
#include "platform/files/OutsideJson.h"
#include "platform/i18n/Translations.h"
#include "platform/routines/Time.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Bound.h"
#include "platform/system/CharConv.h"
#include "platform/system/Log.h"
#include "services/ConfirmPopup.h"
#include "services/DataManager.h"
#include "services/NotificationController.h"
#include "services/RemoteConfigController.h"

namespace plinkora {
namespace {

using nlohmann::json;
using platform::Log;

constexpr int kTargetFrameRate = 300;

// A member's text form read as a decimal number: a JSON number and a string holding the
// same digits are the same. An array or object is never a number, so it is not written out.
std::string TextOf(const json& value) {
    if (value.is_structured()) return {};
    // A string gives its characters without quotes, so "12" and 12 both become 12; true and null
    // become words that then fail as numbers.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The whole text must be used up: for an int, 12 passes, while 12.5 stops at the point and is
// refused. Use out only when the result is true.
template <class T>
bool ParseNumber(const json& value, T& out) {
    const std::string text = TextOf(value);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = platform::FromChars(text.data(), end, out);
    if (ec != std::errc() || ptr != end) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

}  // namespace

// Nothing here tests isInit, so running once depends on the caller checking it first.
void Context::Init() {
    isInit = true;
    platform::Runtime::Current().SetTargetFrameRate(kTargetFrameRate);
    timeStartAds = platform::Time::time();
    RemoteConfigController::FetchData();
    AdsManager::Instance()->LoadAd();
    NotificationController::Reschedule();
}

void Context::ShowFullBannerAd(bool) {
    AdsManager* ads = AdsManager::Instance();
    // Drops a callback left by an earlier request, so it is not tied to this interstitial.
    ads->callbackShowInterstitial = nullptr;
    ads->ShowAdmobInterstitialBefore();
}

// One pair of callbacks is held at a time, so a second ready request before the first result
// replaces the pair.
void Context::ShowVideoAds(const std::string&, Callback success, Callback failed) {
    AdsManager* ads = AdsManager::Instance();
    if (ads->CheckVideoRewardReady()) {
        // Stored before the video is requested, because HandleVideoReward receives only the result
        // and finds the callbacks here.
        CallbackVideoSuccess = std::move(success);
        CallbackVideoFailed = std::move(failed);
        ads->ShowRewardGoogleAdFirst(&HandleVideoReward);
        return;
    }
    // With no video ready neither callback runs, so a caller must not wait for failed to undo its
    // own state.
    ConfirmPopup::Init()->ShowPopup(
        platform::N_("Notice"),
        platform::N_("Video not available now. Wait a second and Try again!"), nullptr, nullptr, "",
        "", nullptr, false, false);
}

// The banner is brought back whatever the result. Either callback may be empty, and the pair stays
// set until the next ready request.
void Context::HandleVideoReward(ShowResult result) {
    AdsManager::Instance()->ShowBanner();
    switch (result) {
        case ShowResult::Finished:
            if (CallbackVideoSuccess) CallbackVideoSuccess();
            break;
        case ShowResult::Skipped:
            ConfirmPopup::Init()->ShowPopup(
                platform::N_("Notice"), platform::N_("you have to watch until ending video"),
                nullptr, nullptr, platform::N_("OK"), "", nullptr, false, false);
            if (CallbackVideoFailed) CallbackVideoFailed();
            break;
        case ShowResult::Failed:
            ConfirmPopup::Init()->ShowPopup(platform::N_("Error"),
                                            platform::N_("Watching ad failed. Try again!"), nullptr,
                                            nullptr, platform::N_("OK"), "", nullptr, false, false);
            if (CallbackVideoFailed) CallbackVideoFailed();
            break;
    }
}

void Context::LoadConfigFromCache() {
    numberReviveMax = DataManager::NumberRevive();
    if (PromotionSource* promotion = platform::Bound<PromotionSource>()) promotion->LoadFromCache();
}

// Values are stored as they are read and not rolled back. With DelayAd "5" and ShowFull "x",
// DelayAd is stored, then ShowFull stops the run before the promotion and ShowAd are reached.
bool Context::ConvertJsonToData(const std::string& text) {
    // Its nesting is bounded before it is parsed: the promotion array is written back out
    // below, and a serialiser recurses.
    std::string why;
    const std::optional<json> parsed = platform::OutsideJson::Parse(text, why);
    if (!parsed || !parsed->is_object()) {
        // The parser's reason is added only when parsing failed; a valid array or bare number is
        // refused without one.
        Log::Error("the settings document is not a JSON object" +
                   (parsed ? std::string() : " (" + why + ")") + "; nothing is changed");
        return false;
    }
    const json& document = *parsed;
    struct Member {
        const char* name;
        bool isFloat;
        void (*storeInt)(int);
        void (*storeFloat)(float);
    };
    // isFloat must agree with the one setter that is filled in, since the loop calls that pointer
    // unchecked. Names can differ from their setters: ShowFull feeds ShowAdAtStart.
    static constexpr Member kOptional[] = {
        {"ShowCross", false, &DataManager::ShowCross, nullptr},
        {"DelayAd", true, nullptr, &DataManager::DelayAd},
        {"DelayFullBanner", true, nullptr, &DataManager::DelayFullBanner},
        {"DelayFullBannerStart", true, nullptr, &DataManager::DelayFullBannerStart},
        {"ShowFull", false, &DataManager::ShowAdAtStart, nullptr},
        {"ShowCrossIngame", false, &DataManager::ShowCrossIngame, nullptr},
        {"EnableOrviaAds", false, &DataManager::ShowOrviaAds, nullptr},
        {"PercentShowStart", true, nullptr, &DataManager::PercentShowStart},
        {"PercentShowCross", true, nullptr, &DataManager::PercentShowCross},
    };
    for (const Member& member : kOptional) {
        const auto it = document.find(member.name);
        // An absent member keeps its stored value, but one present as null is not a number and
        // ends the run.
        if (it == document.end()) continue;
        if (member.isFloat) {
            float value = 0;
            if (!ParseNumber(*it, value)) {
                Log::Error(std::string("the settings document's \"") + member.name +
                           "\" is not a number; the rest is not applied");
                return false;
            }
            member.storeFloat(value);
        } else {
            int value = 0;
            if (!ParseNumber(*it, value)) {
                Log::Error(std::string("the settings document's \"") + member.name +
                           "\" is not a whole number; the rest is not applied");
                return false;
            }
            member.storeInt(value);
        }
    }
    const auto promotion = document.find("AppPromotion");
    if (promotion == document.end()) {
        Log::Error("the settings document has no \"AppPromotion\"; the rest is not applied");
        return false;
    }
    // The member must exist, yet any value other than an array is accepted and becomes the text
    // "null".
    const std::string promotionText =
        promotion->is_array() ? platform::OutsideJson::Dump(*promotion).value_or("null") : "null";
    // Stored before ShowAd is checked, whereas the live list is rebuilt only after ShowAd passes.
    DataManager::AppPromotionData(promotionText);
    const auto showAd = document.find("ShowAd");
    int showAdValue = 0;
    if (showAd == document.end() || !ParseNumber(*showAd, showAdValue)) {
        Log::Error("the settings document has no whole-number \"ShowAd\"; the rest is not applied");
        return false;
    }
    DataManager::ShowAd(showAdValue);
    if (PromotionSource* promotion = platform::Bound<PromotionSource>())
        promotion->Convert(promotionText);
    return true;
}

}  // namespace plinkora
