#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "items/RewardedVideo.h"

namespace plinkora {

// A rewarded video without an ad network: every request ends, on the next frame, with the
// outcome it was given (finished unless told otherwise), so runs can play each path.
class StandInRewardedVideo : public RewardedVideo {
public:
    explicit StandInRewardedVideo(VideoOutcome outcome = VideoOutcome::Finished)
        : outcome_(outcome) {}

    void ShowVideoAds(const std::string& reason, Done done) override;
    void ShowBanner() override;

    // "finished", "skipped", "failed" or "not-ready".
    static std::optional<VideoOutcome> Parse(std::string_view name);
    static const char* Name(VideoOutcome outcome);

private:
    VideoOutcome outcome_;
};

}  // namespace plinkora
