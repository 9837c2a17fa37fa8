#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/adnet/AdRequest.h"

namespace platform {

class LocalAdNetwork;

// An app-open advert of the local ad network. Load completes on a worker thread with the
// advert or an error text; the show events run on the main thread.
class LocalAppOpenAd : public std::enable_shared_from_this<LocalAppOpenAd> {
public:
    enum class Orientation { Portrait, LandscapeLeft, LandscapeRight };
    using Loaded = std::function<void(std::shared_ptr<LocalAppOpenAd> ad, std::string error)>;

    static void Load(LocalAdNetwork& network, std::string unit, Orientation orientation,
                     const AdRequest& request, Loaded done);

    std::function<void()> OnAdDidPresentFullScreenContent;
    std::function<void()> OnAdDidRecordImpression;
    std::function<void(std::int64_t amount, const std::string& currency)> OnPaidEvent;
    std::function<void()> OnAdDidDismissFullScreenContent;
    std::function<void(const std::string& message)> OnAdFailedToPresentFullScreenContent;

    void Show();
    void Destroy() { destroyed_ = true; }

private:
    LocalAppOpenAd(LocalAdNetwork& network, std::string unit)
        : network_(network), unit_(std::move(unit)) {}

    LocalAdNetwork& network_;
    std::string unit_;
    bool destroyed_ = false;
    bool shown_ = false;
};

}  // namespace platform
