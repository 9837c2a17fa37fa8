#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adnet/AdNetworkBehaviour.h"

namespace platform {

class ServiceWork;

// Our own ad network, standing in for a network's SDK offline: it serves house adverts
// (cards about the game's own features) through the operations the app's ad client uses.
// Loads complete on a service worker after the configured latency and report there (as an
// SDK does on its own thread); the client hands that work to the main thread. Shows run on
// the main thread as overlays above the game. The app's ad client uses the one bound as
// platform::Bound<LocalAdNetwork>.
class LocalAdNetwork {
public:
    struct RequestConfiguration {
        std::string childDirectedTreatment = "unspecified";
        std::vector<std::string> testDeviceIds;
    };

    LocalAdNetwork(ServiceWork& work, AdNetworkBehaviour behaviour);

    void SetiOSAppPauseOnBackground(bool pause) { pauseOnBackground_ = pause; }
    bool pausesOnBackground() const { return pauseOnBackground_; }
    void SetRequestConfiguration(RequestConfiguration configuration) {
        configuration_ = std::move(configuration);
    }
    const RequestConfiguration& requestConfiguration() const { return configuration_; }
    // onComplete runs on a worker once the network is ready.
    void Initialize(std::function<void()> onComplete);
    // The main-thread executor: work runs during the next frame.
    void RaiseOnMainThread(std::function<void()> work);
    void InitializeMediationAdapter(const std::string& network);

    // A load: whether it fills is decided now, in request order; done(filled) runs on a
    // worker after the latency.
    void CompleteLoad(std::function<void(bool filled)> done);
    // Loads asked for so far.
    int loadsRequested() const { return loads_; }
    AdNetworkBehaviour& behaviour() { return behaviour_; }
    const AdNetworkBehaviour& behaviour() const { return behaviour_; }
    // Text of the next house advert card.
    std::string NextCard();

private:
    ServiceWork& work_;
    AdNetworkBehaviour behaviour_;
    RequestConfiguration configuration_;
    bool pauseOnBackground_ = false;
    int nextCard_ = 0;
    int loads_ = 0;
};

}  // namespace platform
