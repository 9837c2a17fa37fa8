#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/adnet/AdBanner.h"
#include "platform/adnet/AdRequest.h"
#include "platform/scene/Handle.h"

namespace platform {

class LocalAdNetwork;

// A banner of the local ad network. Its events may run on a worker thread. A banner that
// loads is displayed unless it has been hidden; Destroy takes its strip off the screen.
class LocalBannerView : public std::enable_shared_from_this<LocalBannerView> {
public:
    enum class Position { Bottom };

    static std::shared_ptr<LocalBannerView> Create(LocalAdNetwork& network, std::string unit,
                                                   float width, Position position);

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const std::string& error)> OnBannerAdLoadFailed;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    const std::string& unit() const { return unit_; }
    bool loaded() const { return loaded_.load(std::memory_order_acquire); }

private:
    LocalBannerView(LocalAdNetwork& network, std::string unit) : network_(network), unit_(unit) {}
    // Main thread: the strip on screen follows loaded, hidden and destroyed.
    void Refresh();

    LocalAdNetwork& network_;
    std::string unit_;
    std::atomic<bool> loaded_{false};
    bool hidden_ = false;
    bool destroyed_ = false;
    Handle<AdBanner> strip_;
};

}  // namespace platform
