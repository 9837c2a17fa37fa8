#pragma once

#include <functional>
#include <string>

#include "ads/ShowResult.h"

namespace plinkora {

// Values shared by every scene of the process, the one-time start-up, and the two advert
// operations the game calls.
class Context {
public:
    using Callback = std::function<void()>;

    // Set once the one-time start-up has run.
    static inline bool isInit = false;
    // True while a power-up item is in use (its rewarded video may be playing).
    static inline bool isUsingItem = false;
    // Seconds: app time at start-up, later the real time an item was last used.
    static inline float timeStartAds = 0.0f;
    static inline int numberReviveMax = 10;

    // The start-up sequence, once per process.
    static void Init();
    // An interstitial if one is loaded; the argument is not used.
    static void ShowFullBannerAd(bool withTimeCondition);
    // A rewarded video; the popups tell the player when it is not ready, skipped or failed.
    static void ShowVideoAds(const std::string& reason, Callback success, Callback failed);
    // The cached settings; the promotion list from its cache (see PromotionSource).
    static void LoadConfigFromCache();
    // Applies a settings document, its promotion array to the list (see PromotionSource);
    // false (with an error logged) where it stops early.
    static bool ConvertJsonToData(const std::string& json);

private:
    static void HandleVideoReward(ShowResult result);

    static inline Callback CallbackVideoSuccess;
    static inline Callback CallbackVideoFailed;
};

}  // namespace plinkora
