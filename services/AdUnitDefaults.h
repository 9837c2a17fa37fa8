#pragma once

#include <string_view>

namespace plinkora {

// Build configuration: the ad unit identifiers the settings start from until the settings
// document supplies the publisher's own. The ad client keeps its identifiers elsewhere.
struct AdUnitDefaults {
    static constexpr std::string_view Banner = "plinkora/banner";
    static constexpr std::string_view Interstitial = "plinkora/interstitial";
    static constexpr std::string_view RewardedVideo = "plinkora/rewarded-video";
    static constexpr std::string_view Native = "plinkora/native";
};

}  // namespace plinkora
