#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/ShowResult.h"
#include "platform/adnet/AdRequest.h"
#include "platform/routines/Routine.h"
#include "platform/scene/PersistentSingleton.h"

namespace platform {
class LocalAppOpenAd;
class LocalBannerView;
class LocalInterstitialAd;
class LocalRewardedAd;
}  // namespace platform

namespace plinkora {

// The client of the primary ad network: owns the banner, interstitial, rewarded and
// app-open adverts, loads them, retries failed loads (at most 5 times, 15 s of real time
// apart), reloads full-screen adverts after use, and shows at most one app-open advert per
// run while the loading scene is on screen. Every SDK event reaches the main thread
// through the network's executor before it touches any state.
class Admobs : public platform::PersistentSingleton<Admobs> {
public:
    static constexpr int kMaxRetries = 5;
    static constexpr float kRetrySeconds = 15.0f;
    // The app's package identifier, sent as the keyword of every request (bound in app/).
    static inline std::string packageIdentifier;

    std::shared_ptr<platform::LocalAppOpenAd> appOpenAd;
    std::shared_ptr<platform::LocalBannerView> bannerView;
    std::shared_ptr<platform::LocalInterstitialAd> interstitialAd;
    std::shared_ptr<platform::LocalRewardedAd> rewardedAd;
    bool isShowingAppOpenAd = false;
    int numReqBanner = 0;
    int numReqInter = 0;
    int numReqVideo = 0;
    int numReqAppOpen = 0;
    std::function<void()> callbackInterAdClosed;
    std::function<void(ShowResult)> callbackRewardedAdClosed;
    bool hasReceivedRewardedAd = false;
    bool isFirstTimeOpen = false;

    void Setup();

    void ShowBannerAd();
    void RequestBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();

    void RequestAndLoadInterstitialAd();
    bool IsInterstitialAdLoaded() const;
    void ShowInterstitialAd(std::function<void()> callback);
    void DestroyInterstitialAd();

    void RequestAndLoadRewardedAd();
    bool IsRewardedAdLoaded() const;
    void ShowRewardedAd(std::function<void(ShowResult)> callback);

    void RequestAndLoadAppOpenAd();
    void ShowAppOpenAd();

private:
    enum class Kind { Banner, Interstitial, Rewarded, AppOpen };

    platform::AdRequest CreateAdRequest() const;
    void OnInterAdClosed();
    void OnRewardedAdFailedToShow();
    void OnRewardedAdClosed();
    // A failed load (or app-open presentation): another try after the wait, up to the limit.
    void Retry(Kind kind);
    platform::Routine RetryAfterWait(Kind kind);
    platform::Routine AfterInterstitialClosed();
    platform::Routine AfterRewardedClosed();
};

}  // namespace plinkora
