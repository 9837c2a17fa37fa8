#include "scene/ContextRewardedVideo.h"

#include <memory>
#include <utility>

#include "ads/AdsManager.h"
#include "context/Context.h"

namespace plinkora {

void ContextRewardedVideo::ShowVideoAds(const std::string& reason, Done done) {
    auto shared = std::make_shared<Done>(std::move(done));
    // With none ready the context shows its notice and calls neither back.
    const bool ready = AdsManager::Instance()->CheckVideoRewardReady();
    Context::ShowVideoAds(
        reason, [shared] { (*shared)(VideoOutcome::Finished); },
        [shared] { (*shared)(VideoOutcome::Failed); });
    if (!ready) (*shared)(VideoOutcome::NotReady);
}

void ContextRewardedVideo::ShowBanner() {
    AdsManager::Instance()->ShowBanner();
}

}  // namespace plinkora
