/*
 * Passes a video request to the bound provider and sorts its outcome into the two callbacks. The
 * provider keeps the callback until the advert closes.
 */
#include "items/RewardedVideo.h"

#include "context/Context.h"
#include "platform/system/Bound.h"
#include "platform/system/Log.h"

namespace plinkora {

void RewardedVideo::Show(const std::string& reason, std::function<void()> success,
                         std::function<void()> failed) {
    RewardedVideo* video = platform::Bound<RewardedVideo>();
    if (!video) {
        platform::Log::Warning("No rewarded video for " + reason + ": none is bound");
        return;
    }
    // Both callbacks are moved into the lambda, because the outcome can arrive after Show has
    // returned.
    video->ShowVideoAds(
        reason, [success = std::move(success), failed = std::move(failed)](VideoOutcome outcome) {
            // The item's advert is over (or never came): the next minimise pauses the game.
            Context::isUsingItem = false;
            // The flag is cleared before this point, so success and failed already run with it
            // off.
            switch (outcome) {
                case VideoOutcome::Finished:
                    if (success) success();
                    break;
                case VideoOutcome::Skipped:
                case VideoOutcome::Failed:
                    if (failed) failed();
                    break;
                // Neither callback runs, so the item's stock and button stay untouched.
                case VideoOutcome::NotReady:
                    break;
            }
        });
}

}  // namespace plinkora
