#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// How the local ad network behaves, from a JSON object:
//   latency       seconds before a load completes (0.5)
//   fill          whether a load fills: true, false, or a list consumed one per load whose
//                 last entry repeats (true)
//   fail_to_show  every show fails (false)
//   reward_after  seconds a rewarded advert runs before it earns its reward (5)
// With adverts off every load fails with no fill.
struct AdNetworkBehaviour {
    double latency = 0.5;
    std::vector<bool> fill{true};
    bool failToShow = false;
    double rewardAfter = 5.0;
    bool adsOn = true;

    // Nothing, with why in error, for a file that cannot be read or is not such an object.
    static std::optional<AdNetworkBehaviour> Parse(const std::string& text, std::string& error);
    static std::optional<AdNetworkBehaviour> Load(const std::filesystem::path& file,
                                                  std::string& error);

    // Whether the next load fills; consumes one entry of the list.
    bool NextFill();

private:
    std::size_t nextFill_ = 0;
};

}  // namespace platform
