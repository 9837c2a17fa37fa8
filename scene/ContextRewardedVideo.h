#pragma once

#include <string>

#include "items/RewardedVideo.h"

namespace plinkora {

// The items' rewarded video through the app context: its popups tell the player when none
// is ready, when it was skipped and when it failed; a video watched to the end is the reward.
class ContextRewardedVideo : public RewardedVideo {
public:
    void ShowVideoAds(const std::string& reason, Done done) override;
    void ShowBanner() override;
};

}  // namespace plinkora
