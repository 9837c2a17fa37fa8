#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/adnet/AdRequest.h"

namespace platform {

class LocalAdNetwork;

// An interstitial advert of the local ad network. Load events may run on a worker thread;
// OnAdClosed runs on the main thread when the overlay closes.
class LocalInterstitialAd : public std::enable_shared_from_this<LocalInterstitialAd> {
public:
    static std::shared_ptr<LocalInterstitialAd> Create(LocalAdNetwork& network, std::string unit);

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& error)> OnAdFailedToLoad;
    std::function<void()> OnAdClosed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_.load(std::memory_order_acquire) && !destroyed_; }
    void Show();
    void Destroy() { destroyed_ = true; }

private:
    LocalInterstitialAd(LocalAdNetwork& network, std::string unit)
        : network_(network), unit_(std::move(unit)) {}

    LocalAdNetwork& network_;
    std::string unit_;
    std::atomic<bool> loaded_{false};
    bool destroyed_ = false;
};

}  // namespace platform
