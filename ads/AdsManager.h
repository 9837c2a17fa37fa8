#pragma once

#include <functional>
#include <string>

#include "ads/ShowResult.h"
#include "platform/scene/PersistentSingleton.h"

namespace plinkora {

// The one object through which the game asks for adverts. Every request goes to the
// primary network's client; the banner is hidden while a full-screen advert covers the game.
class AdsManager : public platform::PersistentSingleton<AdsManager> {
public:
    using VideoCallback = std::function<void(ShowResult)>;

    std::string currentInterNet;
    std::string currentVideoNet;
    // Game clock when the last interstitial was shown.
    float lastTimeAds = 0.0f;
    // True while an interstitial or rewarded advert of the client is on screen.
    bool PauseByAds = false;
    std::function<void()> callbackShowInterstitial;
    std::function<void()> callbackShowVideoReward;

    void LoadAd();
    void ShowBanner();
    void HideBanner();
    bool CheckInterstitial();
    void ShowInterstitial(std::function<void()> callback);
    void ShowAdmobInterstitialBefore();
    void ShowOrviaInterstitialBefore();
    bool CheckVideoRewardReady();
    // False when this run loads no adverts at all (--ads off): what needs a rewarded video
    // is then given freely.
    static bool AdvertsOn();
    void ShowRewardAd(std::function<void()> callback);
    void ShowVideoReward(VideoCallback callback);
    void ShowRewardGoogleAdFirst(VideoCallback callback);
    void ShowRewardOrviaAdFirst(VideoCallback callback);

private:
    void OnInterstitialCompleted();
    void CallbackVideoReward(ShowResult result);
};

}  // namespace plinkora
