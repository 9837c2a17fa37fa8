// The ad network file on arbitrary text: a behaviour it accepts has finite, non-negative
// times and a fill list to consume; anything else is refused with a reason.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/adnet/AdNetworkBehaviour.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto behaviour = platform::AdNetworkBehaviour::Parse(text, error);
    if (!behaviour) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const double seconds : {behaviour->latency, behaviour->rewardAfter}) {
        if (!std::isfinite(seconds) || seconds < 0) std::abort();
    }
    if (behaviour->fill.empty()) std::abort();
    return 0;
}
