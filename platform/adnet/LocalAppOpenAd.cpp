/*
 * Loads an app-open advert and lets it be shown once. Load creates the advert up front but hands
 * it over only if the load fills. Show reports presentation, impression and payment in that order
 * as soon as the overlay is open; the dismissal follows from the overlay's close callback.
 */
#include "platform/adnet/LocalAppOpenAd.h"

#include "platform/adnet/AdOverlay.h"
#include "platform/adnet/LocalAdNetwork.h"

namespace platform {
namespace {

constexpr double kShownSeconds = 5.0;

}  // namespace

void LocalAppOpenAd::Load(LocalAdNetwork& network, std::string unit, Orientation, const AdRequest&,
                          Loaded done) {
    std::shared_ptr<LocalAppOpenAd> ad(new LocalAppOpenAd(network, std::move(unit)));
    network.CompleteLoad([ad, done = std::move(done), &network](bool filled) {
        if (!done) return;
        if (filled) {
            done(ad, "");
        } else {
            done(nullptr, network.behaviour().adsOn ? "No fill" : "Adverts are off");
        }
    });
}

void LocalAppOpenAd::Show() {
    if (destroyed_ || shown_) {
        if (OnAdFailedToPresentFullScreenContent)
            OnAdFailedToPresentFullScreenContent("this app-open advert cannot be shown again");
        return;
    }
    // Marked before the failure test, so a failed show also uses the advert up and a second call
    // gets the "cannot be shown again" message.
    shown_ = true;
    if (network_.behaviour().failToShow) {
        if (OnAdFailedToPresentFullScreenContent)
            OnAdFailedToPresentFullScreenContent("the local ad network fails every show");
        return;
    }
    // The close callback holds this share, keeping the advert alive while the overlay is open even
    // if the caller lets go.
    std::shared_ptr<LocalAppOpenAd> self = shared_from_this();
    AdOverlay::Open(AdOverlay::Kind::AppOpen, network_.NextCard(), kShownSeconds, {}, [self] {
        if (self->OnAdDidDismissFullScreenContent) self->OnAdDidDismissFullScreenContent();
    });
    if (OnAdDidPresentFullScreenContent) OnAdDidPresentFullScreenContent();
    if (OnAdDidRecordImpression) OnAdDidRecordImpression();
    // House adverts earn nothing: "XXX" is the code for no currency.
    if (OnPaidEvent) OnPaidEvent(0, "XXX");
}

}  // namespace platform
