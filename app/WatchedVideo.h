#pragma once

#include <memory>
#include <string>

#include "items/RewardedVideo.h"
#include "platform/system/Bound.h"

namespace plinkora {

// The rewarded video as autoplay watches it: while one lives it is the bound video, hands
// every request on to the video bound before, and counts what the items asked for and what
// they were told. So a check follows the outcome the game was given, not what the screen
// seems to say about it.
class WatchedVideo : public RewardedVideo {
public:
    WatchedVideo() = default;
    WatchedVideo(const WatchedVideo&) = delete;
    WatchedVideo& operator=(const WatchedVideo&) = delete;

    void ShowVideoAds(const std::string& reason, Done done) override;
    void ShowBanner() override;

    // Requests, answers to them, and answers that the video was watched to the end, since
    // the last Reset. (A request with no video ready gets no answer.)
    int asked() const { return counts_->asked; }
    int answered() const { return counts_->answered; }
    int finished() const { return counts_->finished; }
    void Reset() { *counts_ = {}; }

private:
    struct Counts {
        int asked = 0;
        int answered = 0;
        int finished = 0;
    };
    // Shared with the answers still on their way, which may outlive this.
    std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
    platform::Binding<RewardedVideo> binding_{this};
    RewardedVideo* inner_ = binding_.previous();
};

}  // namespace plinkora
