/*
 * Forwards requests to the previously bound video, wrapping each video request's callback so the
 * answer is tallied on its way back.
 */
#include "app/WatchedVideo.h"

#include <utility>

#include "platform/system/Log.h"

namespace plinkora {

void WatchedVideo::ShowVideoAds(const std::string& reason, Done done) {
    ++counts_->asked;
    if (!inner_) {
        platform::Log::Warning("No rewarded video for " + reason + ": none is bound");
        return;
    }
    inner_->ShowVideoAds(reason, [counts = counts_, done = std::move(done)](VideoOutcome outcome) {
        // The tallies change before done runs, so code inside done already sees this answer
        // counted.
        ++counts->answered;
        if (outcome == VideoOutcome::Finished) ++counts->finished;
        if (done) done(outcome);
    });
}

void WatchedVideo::ShowBanner() {
    if (inner_) inner_->ShowBanner();
}

}  // namespace plinkora
