/*
 * Passes the game's advert requests on to Admobs and keeps the banner out of the way of
 * full-screen adverts. The game's callbacks are stored here and run when the client reports that
 * an advert has ended. The time of the last interstitial is kept for CheckInterstitial;
 * ShowInterstitial does not look at that delay itself, so a caller that wants the spacing asks
 * CheckInterstitial first.
 */
#include "ads/AdsManager.h"

#include "ads/Admobs.h"
#include "ads/GameAdConfig.h"
#include "platform/adnet/LocalAdNetwork.h"
#include "platform/routines/Time.h"
#include "platform/system/Bound.h"
#include "platform/system/Log.h"
#include "services/DataManager.h"

namespace plinkora {

using platform::Log;

void AdsManager::LoadAd() {
    Log::Error("Load Ad");
    Admobs::Instance()->Setup();
    if (platform::LocalAdNetwork* network = platform::Bound<platform::LocalAdNetwork>()) {
        network->InitializeMediationAdapter(std::string(GameAdConfig::ORVIA));
    }
}

void AdsManager::ShowBanner() {
    Admobs::Instance()->ShowBannerAd();
}

void AdsManager::HideBanner() {
    Admobs::Instance()->HideBannerAd();
}

bool AdsManager::CheckInterstitial() {
    // With a delay of 30 and the last interstitial at 100, a call at 129 gives false and one at
    // 130 can give true. As lastTimeAds starts at 0, the delay also holds back the first
    // interstitial.
    return platform::Time::time() - lastTimeAds >= DataManager::DelayFullBanner() &&
           Admobs::Instance()->IsInterstitialAdLoaded();
}

void AdsManager::ShowInterstitial(std::function<void()> callback) {
    callbackShowInterstitial = std::move(callback);
    ShowAdmobInterstitialBefore();
}

void AdsManager::ShowAdmobInterstitialBefore() {
    if (!Admobs::Instance()->IsInterstitialAdLoaded()) return;
    // A rewarded video on screen (the player asked for it) is never cut short by an
    // interstitial that came due meanwhile, such as the game-over panel's.
    if (PauseByAds) return;
    HideBanner();
    Admobs::Instance()->ShowInterstitialAd([this] { OnInterstitialCompleted(); });
    currentInterNet = GameAdConfig::ADMOB;
    // Taken when the advert is shown, so the delay includes the time the advert stays on screen.
    lastTimeAds = platform::Time::time();
}

void AdsManager::ShowOrviaInterstitialBefore() {
    HideBanner();
    Admobs::Instance()->ShowInterstitialAd([this] { OnInterstitialCompleted(); });
    currentInterNet = GameAdConfig::ADMOB;
    lastTimeAds = platform::Time::time();
}

void AdsManager::OnInterstitialCompleted() {
    ShowBanner();
    if (callbackShowInterstitial) callbackShowInterstitial();
}

bool AdsManager::CheckVideoRewardReady() {
    return Admobs::Instance()->IsRewardedAdLoaded();
}

bool AdsManager::AdvertsOn() {
    const platform::LocalAdNetwork* network = platform::Bound<platform::LocalAdNetwork>();
    return network && network->behaviour().adsOn;
}

void AdsManager::ShowRewardAd(std::function<void()> callback) {
    // Tested before the callback is stored, so a refused call does not replace the callback of a
    // video already playing.
    if (!CheckVideoRewardReady()) return;
    callbackShowVideoReward = std::move(callback);
    ShowRewardGoogleAdFirst([this](ShowResult result) { CallbackVideoReward(result); });
}

void AdsManager::CallbackVideoReward(ShowResult result) {
    ShowBanner();
    // The banner returns whatever the result, but the game's callback runs only for an earned
    // reward; a skipped or failed video ends without it.
    if (result == ShowResult::Finished && callbackShowVideoReward) callbackShowVideoReward();
}

void AdsManager::ShowVideoReward(VideoCallback callback) {
    ShowRewardGoogleAdFirst(std::move(callback));
}

void AdsManager::ShowRewardGoogleAdFirst(VideoCallback callback) {
    if (!Admobs::Instance()->IsRewardedAdLoaded()) return;
    HideBanner();
    Admobs::Instance()->ShowRewardedAd(std::move(callback));
    currentVideoNet = GameAdConfig::ADMOB;
}

void AdsManager::ShowRewardOrviaAdFirst(VideoCallback callback) {
    Log::Error("No Orvia Video");
    HideBanner();
    Admobs::Instance()->ShowRewardedAd(std::move(callback));
    currentVideoNet = GameAdConfig::ADMOB;
}

}  // namespace plinkora
