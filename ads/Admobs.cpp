/*
 * Loads banner, interstitial, rewarded and app-open adverts from the bound ad network, shows them,
 * and asks for the next one when one is used up. Setup begins the chain by requesting the three
 * full-screen kinds once the network has initialised, while the banner is requested when it is
 * first shown. The network's events change state through OnMain, and most failures lead to Retry,
 * which keeps a counter for each kind. AdsManager's PauseByAds is shared with this code: showing
 * an interstitial or rewarded advert raises it, and the end of that advert lowers it.
 */
#include "ads/Admobs.h"

#include "ads/AdsManager.h"
#include "ads/GameAdConfig.h"
#include "platform/adnet/LocalAdNetwork.h"
#include "platform/adnet/LocalAppOpenAd.h"
#include "platform/adnet/LocalBannerView.h"
#include "platform/adnet/LocalInterstitialAd.h"
#include "platform/adnet/LocalRewardedAd.h"
#include "platform/routines/Wait.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Bound.h"
#include "platform/system/Log.h"
#include "services/DataManager.h"

namespace plinkora {
namespace {

using platform::LocalAdNetwork;
using platform::Log;

// Runs work on the main thread during the next frame, on the live client only.
void OnMain(std::function<void(Admobs&)> work) {
    LocalAdNetwork* network = platform::Bound<LocalAdNetwork>();
    if (!network) return;
    // The closure owns the work because it runs after this call has returned. The client is looked
    // up inside it, at the time it runs, so an event that finds no client by then is dropped.
    network->RaiseOnMainThread([work = std::move(work)] {
        if (Admobs* client = Admobs::Recorded()) work(*client);
    });
}

void SetPauseByAds(bool paused) {
    AdsManager::Instance()->PauseByAds = paused;
}

}  // namespace

void Admobs::Setup() {
    LocalAdNetwork* network = platform::Bound<LocalAdNetwork>();
    if (!network) {
        Log::Warning("no ad network is bound; no advert will load");
        return;
    }
    network->SetiOSAppPauseOnBackground(true);
    network->SetRequestConfiguration({"unspecified", {"SIMULATOR", ""}});
    // The requests wait for the network to report that it has initialised, and they pass through
    // OnMain like the other events. The banner is left out because ShowBannerAd requests it on
    // demand.
    network->Initialize([] {
        OnMain([](Admobs& client) {
            client.RequestAndLoadInterstitialAd();
            client.RequestAndLoadRewardedAd();
            client.RequestAndLoadAppOpenAd();
        });
    });
}

platform::AdRequest Admobs::CreateAdRequest() const {
    return platform::AdRequest().AddKeyword(packageIdentifier);
}

// ---- Banner ----

void Admobs::ShowBannerAd() {
    if (bannerView) {
        bannerView->Show();
    } else {
        RequestBannerAd();
    }
}

void Admobs::RequestBannerAd() {
    LocalAdNetwork* network = platform::Bound<LocalAdNetwork>();
    if (!network) return;
    // A retry comes here with the failed view still held, so that view is destroyed before the
    // pointer is replaced.
    DestroyBannerAd();
    bannerView = platform::LocalBannerView::Create(
        *network, std::string(GameAdConfig::BANNER_ADMOB), platform::Canvas::Size().x,
        platform::LocalBannerView::Position::Bottom);
    // The handlers are set before LoadAd so that no outcome can be missed. A successful load puts
    // the counter back to 0, so the retry limit applies to failures in a row, not to failures over
    // the whole run.
    bannerView->OnBannerAdLoaded = [] { OnMain([](Admobs& c) { c.numReqBanner = 0; }); };
    bannerView->OnBannerAdLoadFailed = [](const std::string&) {
        OnMain([](Admobs& c) { c.Retry(Kind::Banner); });
    };
    bannerView->LoadAd(CreateAdRequest());
}

void Admobs::HideBannerAd() {
    if (bannerView) bannerView->Hide();
}

void Admobs::DestroyBannerAd() {
    if (bannerView) bannerView->Destroy();
}

// ---- Interstitial ----

void Admobs::RequestAndLoadInterstitialAd() {
    LocalAdNetwork* network = platform::Bound<LocalAdNetwork>();
    if (!network) return;
    DestroyInterstitialAd();
    interstitialAd =
        platform::LocalInterstitialAd::Create(*network, std::string(GameAdConfig::INTER_ADMOB));
    interstitialAd->OnAdLoaded = [] { OnMain([](Admobs& c) { c.numReqInter = 0; }); };
    interstitialAd->OnAdFailedToLoad = [](const std::string&) {
        OnMain([](Admobs& c) {
            c.Retry(Kind::Interstitial);
            SetPauseByAds(false);
        });
    };
    interstitialAd->OnAdClosed = [] { OnMain([](Admobs& c) { c.OnInterAdClosed(); }); };
    interstitialAd->LoadAd(CreateAdRequest());
}

bool Admobs::IsInterstitialAdLoaded() const {
    return interstitialAd && interstitialAd->IsLoaded();
}

void Admobs::ShowInterstitialAd(std::function<void()> callback) {
    callbackInterAdClosed = std::move(callback);
    if (IsInterstitialAdLoaded()) {
        // The flag goes up before the advert is shown and stays up until AfterInterstitialClosed
        // lowers it, after the advert has closed.
        SetPauseByAds(true);
        interstitialAd->Show();
    }
}

void Admobs::OnInterAdClosed() {
    // The callback runs while PauseByAds is still true, so AdsManager starts no new interstitial
    // from inside it.
    if (callbackInterAdClosed) callbackInterAdClosed();
    StartRoutine(AfterInterstitialClosed());
}

platform::Routine Admobs::AfterInterstitialClosed() {
    // The flag is lowered and the closed advert replaced only after this wait, because
    // RequestAndLoadInterstitialAd destroys the advert whose close event is being handled.
    co_await platform::EndOfFrame();
    SetPauseByAds(false);
    RequestAndLoadInterstitialAd();
}

void Admobs::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
}

// ---- Rewarded video ----

void Admobs::RequestAndLoadRewardedAd() {
    LocalAdNetwork* network = platform::Bound<LocalAdNetwork>();
    if (!network) return;
    rewardedAd =
        platform::LocalRewardedAd::Create(*network, std::string(GameAdConfig::VIDEO_ADMOB));
    rewardedAd->OnAdLoaded = [] { OnMain([](Admobs& c) { c.numReqVideo = 0; }); };
    rewardedAd->OnAdFailedToLoad = [](const std::string&) {
        OnMain([](Admobs& c) {
            c.Retry(Kind::Rewarded);
            SetPauseByAds(false);
        });
    };
    rewardedAd->OnAdFailedToShow = [](const std::string&) {
        OnMain([](Admobs& c) { c.OnRewardedAdFailedToShow(); });
    };
    rewardedAd->OnAdClosed = [] { OnMain([](Admobs& c) { c.OnRewardedAdClosed(); }); };
    // Earning the reward only sets a flag. The result reaches the caller later, from
    // AfterRewardedClosed.
    rewardedAd->OnUserEarnedReward = [] {
        OnMain([](Admobs& c) { c.hasReceivedRewardedAd = true; });
    };
    rewardedAd->LoadAd(CreateAdRequest());
}

bool Admobs::IsRewardedAdLoaded() const {
    return rewardedAd && rewardedAd->IsLoaded();
}

void Admobs::ShowRewardedAd(std::function<void(ShowResult)> callback) {
    if (!rewardedAd) return;
    callbackRewardedAdClosed = std::move(callback);
    // Cleared for each show, so a reward earned in an earlier video cannot turn a skipped one into
    // Finished.
    hasReceivedRewardedAd = false;
    rewardedAd->Show();
    // This may follow Show because the failure and close events are queued through OnMain. If they
    // were handled inside Show, their reset to false would be overwritten here and the flag would
    // stay up.
    SetPauseByAds(true);
}

void Admobs::OnRewardedAdFailedToShow() {
    // No reward can follow a failure to show, so the callback gets Failed at once, without the
    // end-of-frame wait that a close needs.
    RequestAndLoadRewardedAd();
    hasReceivedRewardedAd = false;
    if (callbackRewardedAdClosed) callbackRewardedAdClosed(ShowResult::Failed);
    SetPauseByAds(false);
}

void Admobs::OnRewardedAdClosed() {
    RequestAndLoadRewardedAd();
    StartRoutine(AfterRewardedClosed());
}

platform::Routine Admobs::AfterRewardedClosed() {
    // A reward that arrives in the same frame as the close still counts.
    co_await platform::EndOfFrame();
    if (callbackRewardedAdClosed) {
        callbackRewardedAdClosed(hasReceivedRewardedAd ? ShowResult::Finished
                                                       : ShowResult::Skipped);
    }
    SetPauseByAds(false);
}

// ---- App-open advert ----

void Admobs::RequestAndLoadAppOpenAd() {
    LocalAdNetwork* network = platform::Bound<LocalAdNetwork>();
    if (!network) return;
    platform::LocalAppOpenAd::Load(
        *network, std::string(GameAdConfig::OPEN_AD_ADMOB),
        platform::LocalAppOpenAd::Orientation::LandscapeLeft, CreateAdRequest(),
        [](std::shared_ptr<platform::LocalAppOpenAd> ad, std::string error) {
            // The advert and the error are captured by value: the shared pointer keeps the advert
            // alive until the main thread takes it over.
            OnMain([ad, error](Admobs& c) {
                if (!ad) {
                    Log::Error("AppOpenAd load failed, error: " + error);
                    return;
                }
                Log::Error("AppOpenAd loaded. Please background the app and return.");
                c.appOpenAd = ad;
                if (c.isFirstTimeOpen) return;
                // Set at the first successful load, before the conditions are tested. If they do
                // not hold then, the automatic show is used up, and later loads only leave the
                // advert ready in appOpenAd.
                c.isFirstTimeOpen = true;
                if (DataManager::NumberPlay() > 1 && DataManager::ShowOpenAds() &&
                    platform::SceneManager::GetActiveScene().name() == "LoadingScene") {
                    c.ShowAppOpenAd();
                }
            });
        });
}

void Admobs::ShowAppOpenAd() {
    if (isShowingAppOpenAd) return;
    if (!appOpenAd) {
        Log::Error("AppOpenAd not loaded.");
        return;
    }
    AdsManager::Instance()->HideBanner();
    appOpenAd->OnAdDidPresentFullScreenContent = [] {
        OnMain([](Admobs& c) {
            c.isShowingAppOpenAd = true;
            Log::Info("AppOpenAd presented.");
        });
    };
    appOpenAd->OnAdDidRecordImpression = [] {
        OnMain([](Admobs&) { Log::Info("AppOpenAd recorded an impression."); });
    };
    appOpenAd->OnPaidEvent = [](std::int64_t amount, const std::string& currency) {
        OnMain([amount, currency](Admobs&) {
            Log::Error(std::string("AppOpenAd received a paid event.") + " (currency: " + currency +
                       ", value: " + std::to_string(amount));
        });
    };
    appOpenAd->OnAdDidDismissFullScreenContent = [] {
        OnMain([](Admobs& c) {
            c.isShowingAppOpenAd = false;
            Log::Info("AppOpenAd dismissed.");
            // An app-open advert is used once. Clearing the pointer before the next request makes
            // ShowAppOpenAd report "not loaded" until the new advert arrives.
            if (c.appOpenAd) c.appOpenAd->Destroy();
            c.appOpenAd = nullptr;
            c.RequestAndLoadAppOpenAd();
        });
    };
    appOpenAd->OnAdFailedToPresentFullScreenContent = [](const std::string& message) {
        OnMain([message](Admobs& c) {
            c.isShowingAppOpenAd = false;
            Log::Error("AppOpenAd present failed, error: " + message);
            if (c.appOpenAd) c.appOpenAd->Destroy();
            c.appOpenAd = nullptr;
            // Goes through Retry, so the next request comes after the wait and counts towards the
            // limit, whereas a dismissed advert is replaced at once.
            c.Retry(Kind::AppOpen);
        });
    };
    appOpenAd->Show();
}

// ---- Retries ----

void Admobs::Retry(Kind kind) {
    // A reference, so the increment below changes the member counter of this kind.
    int& count = kind == Kind::Banner         ? numReqBanner
                 : kind == Kind::Interstitial ? numReqInter
                 : kind == Kind::Rewarded     ? numReqVideo
                                              : numReqAppOpen;
    // With kMaxRetries at 5, counts 0 to 4 pass and become 1 to 5, each starting one more request.
    // The sixth failure in a row finds 5 and starts none.
    if (count > kMaxRetries - 1) return;
    count += 1;
    StartRoutine(RetryAfterWait(kind));
}

platform::Routine Admobs::RetryAfterWait(Kind kind) {
    co_await platform::WaitForSecondsRealtime(kRetrySeconds);
    // Each request builds a new advert with its own handlers, so another failed load of a banner,
    // interstitial or rewarded advert leads back to Retry.
    switch (kind) {
        case Kind::Banner:
            RequestBannerAd();
            break;
        case Kind::Interstitial:
            RequestAndLoadInterstitialAd();
            break;
        case Kind::Rewarded:
            RequestAndLoadRewardedAd();
            break;
        case Kind::AppOpen:
            RequestAndLoadAppOpenAd();
            break;
    }
}

}  // namespace plinkora
