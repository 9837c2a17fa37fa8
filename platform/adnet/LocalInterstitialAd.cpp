/*
 * Loads an interstitial and shows it once per filled load. The worker sets loaded_, which Show
 * tests and clears on its own thread. Both a normal show and a failed one end in OnAdClosed, so a
 * caller waiting for it can carry on.
 */
#include "platform/adnet/LocalInterstitialAd.h"

#include "platform/adnet/AdOverlay.h"
#include "platform/adnet/LocalAdNetwork.h"
#include "platform/system/Log.h"

namespace platform {
namespace {

constexpr double kShownSeconds = 5.0;

}  // namespace

std::shared_ptr<LocalInterstitialAd> LocalInterstitialAd::Create(LocalAdNetwork& network,
                                                                 std::string unit) {
    return std::shared_ptr<LocalInterstitialAd>(new LocalInterstitialAd(network, std::move(unit)));
}

void LocalInterstitialAd::LoadAd(const AdRequest&) {
    std::shared_ptr<LocalInterstitialAd> self = shared_from_this();
    network_.CompleteLoad([self](bool filled) {
        if (filled) {
            // Set before the event, so a handler that asks IsLoaded sees the new load.
            self->loaded_.store(true, std::memory_order_release);
            if (self->OnAdLoaded) self->OnAdLoaded();
        } else if (self->OnAdFailedToLoad) {
            self->OnAdFailedToLoad(self->network_.behaviour().adsOn ? "No fill"
                                                                    : "Adverts are off");
        }
    });
}

void LocalInterstitialAd::Show() {
    if (!IsLoaded()) return;
    // Cleared before closed can run: an OnAdClosed handler may call LoadAd at once, and clearing
    // later could wipe out that new load.
    loaded_.store(false, std::memory_order_release);
    std::shared_ptr<LocalInterstitialAd> self = shared_from_this();
    auto closed = [self] {
        if (self->OnAdClosed) self->OnAdClosed();
    };
    if (network_.behaviour().failToShow) {
        // Interstitial events know no show failure: it closes at once, unseen.
        Log::Warning("the local ad network fails to show the interstitial " + unit_);
        closed();
        return;
    }
    AdOverlay::Open(AdOverlay::Kind::Interstitial, network_.NextCard(), kShownSeconds, {}, closed);
}

}  // namespace platform
