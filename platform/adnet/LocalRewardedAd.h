#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/adnet/AdRequest.h"

namespace platform {

class LocalAdNetwork;

// A rewarded advert of the local ad network. Load events may run on a worker thread; the
// show events run on the main thread: the reward when the overlay's countdown completes,
// the close on AdClose, or the failure to show at once.
class LocalRewardedAd : public std::enable_shared_from_this<LocalRewardedAd> {
public:
    static std::shared_ptr<LocalRewardedAd> Create(LocalAdNetwork& network, std::string unit);

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& error)> OnAdFailedToLoad;
    std::function<void(const std::string& error)> OnAdFailedToShow;
    std::function<void()> OnAdClosed;
    std::function<void()> OnUserEarnedReward;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_.load(std::memory_order_acquire); }
    void Show();

private:
    LocalRewardedAd(LocalAdNetwork& network, std::string unit)
        : network_(network), unit_(std::move(unit)) {}

    LocalAdNetwork& network_;
    std::string unit_;
    std::atomic<bool> loaded_{false};
};

}  // namespace platform
