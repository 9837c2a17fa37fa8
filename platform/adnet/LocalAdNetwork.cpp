/*
 * Supplies what the advert formats share: the outcome and delay of a load, the text of the next
 * card, and a way onto the main thread. Delayed work goes to ServiceWork, and main-thread work to
 * that object's queue.
 */
#include "platform/adnet/LocalAdNetwork.h"

#include <array>
#include <utility>

#include "platform/i18n/Translations.h"
#include "platform/net/ServiceWork.h"
#include "platform/routines/MainThreadQueue.h"
#include "platform/system/Log.h"

namespace platform {
namespace {

// Short enough for one line of the banner and of the advert card.
// TRANSLATORS: the local ad network's adverts, for the game itself.
constexpr std::array<const char*, 4> kCards = {
    N_("Clear lines together: more points"),
    N_("Stuck? The bomb clears a cross"),
    N_("Try the small 8 \u00D7 8 board"),
    N_("Your best score is waiting"),
};

}  // namespace

LocalAdNetwork::LocalAdNetwork(ServiceWork& work, AdNetworkBehaviour behaviour)
    : work_(work), behaviour_(std::move(behaviour)) {}

void LocalAdNetwork::Initialize(std::function<void()> onComplete) {
    work_.Start(0.0, [done = std::move(onComplete)] {
        if (done) done();
    });
}

void LocalAdNetwork::RaiseOnMainThread(std::function<void()> work) {
    work_.queue().Post(std::move(work));
}

void LocalAdNetwork::InitializeMediationAdapter(const std::string& network) {
    Log::Info("the local ad network mediates no other network (asked for " + network + ")");
}

// The outcome is taken before the work starts, so entries of the fill list follow the order of
// calls, not of completion. done must hold a callable, as it is called untested.
void LocalAdNetwork::CompleteLoad(std::function<void(bool)> done) {
    ++loads_;
    const bool filled = behaviour_.NextFill();
    work_.Start(behaviour_.latency, [filled, done = std::move(done)] { done(filled); });
}

std::string LocalAdNetwork::NextCard() {
    // The cards take turns: the fifth call has index 4, and 4 % 4 is 0, the first card again.
    return kCards[static_cast<std::size_t>(nextCard_++) % kCards.size()];
}

}  // namespace platform
