/*
 * Folds the context's two callbacks, finished and failed, into one Done call that carries the
 * outcome.
 */
#include "app/ContextRewardedVideo.h"

#include <memory>
#include <utility>

#include "ads/AdsManager.h"
#include "services/Context.h"

namespace plinkora {

void ContextRewardedVideo::ShowVideoAds(const std::string& reason, Done done) {
    // Both lambdas need the one moved-in callback, so they share it.
    auto shared = std::make_shared<Done>(std::move(done));
    Context::ShowVideoAds(
        reason, [shared] { (*shared)(VideoOutcome::Finished); },
        [shared] { (*shared)(VideoOutcome::Failed); });
}

void ContextRewardedVideo::ShowBanner() {
    AdsManager::Instance()->ShowBanner();
}

}  // namespace plinkora
