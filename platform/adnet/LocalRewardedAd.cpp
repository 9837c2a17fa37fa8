/*
 * Loads a rewarded advert and shows it once per filled load, passing the overlay's two outcomes,
 * reward and close, to the caller's events. A Show without a load does nothing and raises no
 * event.
 */
#include "platform/adnet/LocalRewardedAd.h"

#include "platform/adnet/AdOverlay.h"
#include "platform/adnet/LocalAdNetwork.h"

namespace platform {

std::shared_ptr<LocalRewardedAd> LocalRewardedAd::Create(LocalAdNetwork& network,
                                                         std::string unit) {
    return std::shared_ptr<LocalRewardedAd>(new LocalRewardedAd(network, std::move(unit)));
}

void LocalRewardedAd::LoadAd(const AdRequest&) {
    std::shared_ptr<LocalRewardedAd> self = shared_from_this();
    network_.CompleteLoad([self](bool filled) {
        if (filled) {
            self->loaded_.store(true, std::memory_order_release);
            if (self->OnAdLoaded) self->OnAdLoaded();
        } else if (self->OnAdFailedToLoad) {
            self->OnAdFailedToLoad(self->network_.behaviour().adsOn ? "No fill"
                                                                    : "Adverts are off");
        }
    });
}

void LocalRewardedAd::Show() {
    if (!IsLoaded()) return;
    // Cleared before the failure test, so a failed show also spends the load and another LoadAd is
    // needed.
    loaded_.store(false, std::memory_order_release);
    std::shared_ptr<LocalRewardedAd> self = shared_from_this();
    if (network_.behaviour().failToShow) {
        if (OnAdFailedToShow) OnAdFailedToShow("the local ad network fails every show");
        return;
    }
    // The reward and the close arrive separately. With a rewardAfter of 5, closing after 3 seconds
    // raises OnAdClosed alone; waiting raises OnUserEarnedReward first, with the overlay still
    // open.
    AdOverlay::Open(
        AdOverlay::Kind::Rewarded, network_.NextCard(), network_.behaviour().rewardAfter,
        [self] {
            if (self->OnUserEarnedReward) self->OnUserEarnedReward();
        },
        [self] {
            if (self->OnAdClosed) self->OnAdClosed();
        });
}

}  // namespace platform
