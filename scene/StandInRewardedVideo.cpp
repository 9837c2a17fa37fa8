/*
 * Plays rewarded videos without an ad network: a request is logged and its preset outcome is
 * posted to the main thread queue.
 */
#include "scene/StandInRewardedVideo.h"

#include "platform/scene/Runtime.h"
#include "platform/system/Log.h"

namespace plinkora {

// The posted call carries its own callback and outcome, so it does not need this object any more
// when it runs.
void StandInRewardedVideo::ShowVideoAds(const std::string& reason, Done done) {
    platform::Log::Info("Rewarded video for " + reason + " (stand-in): " + Name(outcome_));
    if (outcome_ == VideoOutcome::NotReady) {
        platform::Log::Info("Video not available now. Wait a second and Try again!");
    }
    // An advert reports back later, never inside the call that asked for it.
    platform::Runtime::Current().mainThreadQueue().Post(
        [done = std::move(done), outcome = outcome_] { done(outcome); });
}

void StandInRewardedVideo::ShowBanner() {
    platform::Log::Info("Banner shown again (stand-in)");
}

std::optional<VideoOutcome> StandInRewardedVideo::Parse(std::string_view name) {
    // Compares with Name, so the words are kept in one place; the match is exact, case included.
    for (VideoOutcome outcome : {VideoOutcome::Finished, VideoOutcome::Skipped,
                                 VideoOutcome::Failed, VideoOutcome::NotReady}) {
        if (name == Name(outcome)) return outcome;
    }
    return std::nullopt;
}

const char* StandInRewardedVideo::Name(VideoOutcome outcome) {
    switch (outcome) {
        case VideoOutcome::Finished:
            return "finished";
        case VideoOutcome::Skipped:
            return "skipped";
        case VideoOutcome::Failed:
            return "failed";
        case VideoOutcome::NotReady:
            // Shares the return below, which also covers a value outside the enum.
            break;
    }
    return "not-ready";
}

}  // namespace plinkora
