/*
 * Keeps one strip in step with the loaded, hidden and destroyed flags. A load sets its flag on the
 * worker and posts Refresh to the main thread, while Show, Hide and Destroy call Refresh directly
 * and so belong on the main thread.
 */
#include "platform/adnet/LocalBannerView.h"

#include "platform/adnet/LocalAdNetwork.h"
#include "platform/scene/GameObject.h"

namespace platform {

std::shared_ptr<LocalBannerView> LocalBannerView::Create(LocalAdNetwork& network, std::string unit,
                                                         float, Position) {
    return std::shared_ptr<LocalBannerView>(new LocalBannerView(network, std::move(unit)));
}

void LocalBannerView::LoadAd(const AdRequest&) {
    std::shared_ptr<LocalBannerView> self = shared_from_this();
    network_.CompleteLoad([self](bool filled) {
        if (filled) {
            // Stored before Refresh is posted, because Refresh reads it. OnBannerAdLoaded may run
            // before the strip appears.
            self->loaded_.store(true, std::memory_order_release);
            self->network_.RaiseOnMainThread([self] { self->Refresh(); });
            if (self->OnBannerAdLoaded) self->OnBannerAdLoaded();
        } else if (self->OnBannerAdLoadFailed) {
            self->OnBannerAdLoadFailed(self->network_.behaviour().adsOn ? "No fill"
                                                                        : "Adverts are off");
        }
    });
}

void LocalBannerView::Show() {
    hidden_ = false;
    Refresh();
}

void LocalBannerView::Hide() {
    hidden_ = true;
    Refresh();
}

void LocalBannerView::Destroy() {
    destroyed_ = true;
    Refresh();
}

void LocalBannerView::Refresh() {
    const bool visible = loaded() && !hidden_ && !destroyed_;
    // The strip is built when first visible and then reused, so hiding and showing keep the same
    // card. A load that completes after Destroy builds nothing.
    if (visible && !strip_) strip_ = AdBanner::Build(network_.NextCard());
    if (AdBanner* strip = strip_.get()) {
        if (destroyed_) {
            Object::Destroy(&strip->gameObject());
            strip_ = Handle<AdBanner>();
        } else {
            strip->gameObject().SetActive(visible);
        }
    }
}

}  // namespace platform
