#pragma once

#include <functional>
#include <string>

namespace plinkora {

// How a rewarded video ended: watched to the end, skipped, failed to play, or none was ready
// to show.
enum class VideoOutcome { Finished, Skipped, Failed, NotReady };

// The rewarded video the items ask for, as the ad stack above them offers it. The app binds
// one as platform::Bound<RewardedVideo>; with none bound no video is ever ready.
class RewardedVideo {
public:
    using Done = std::function<void(VideoOutcome)>;
    virtual ~RewardedVideo() = default;

    // Shows a video for the reason (a label, "itemBoom" or "itemChangeBlock") and reports
    // its outcome once, on the main thread, when the advert has closed. When none is ready
    // the notice is the ad stack's and the outcome NotReady.
    virtual void ShowVideoAds(const std::string& reason, Done done) = 0;
    // Puts the banner back after a video that was not watched to the end.
    virtual void ShowBanner() = 0;

    // The items' use: success only for a video watched to the end, failed for one skipped or
    // failed, neither when none was ready. Whatever the outcome, Context::isUsingItem is
    // cleared once it is known.
    static void Show(const std::string& reason, std::function<void()> success,
                     std::function<void()> failed);
};

}  // namespace plinkora
