#pragma once

#include <string_view>

namespace plinkora {

// The advert configuration. The identifiers are build configuration, the values the ad
// networks issue to the publisher; these are the local ad network's own units.
struct GameAdConfig {
    static constexpr std::string_view ID_ORVIA = "local-orvia-game";
    static constexpr std::string_view INTER_ORVIA = "Interstitial_Android";
    static constexpr std::string_view VIDEO_ORVIA = "Rewarded_Android";
    static constexpr std::string_view ID_ADMOB = "local-app";
    static constexpr std::string_view BANNER_ADMOB = "local-app/banner";
    static constexpr std::string_view INTER_ADMOB = "local-app/interstitial";
    static constexpr std::string_view VIDEO_ADMOB = "local-app/rewarded";
    static constexpr std::string_view OPEN_AD_ADMOB = "local-app/app-open";
    static constexpr int MAX_REQUEST_BANNER = 5;
    static constexpr float TIME_RELOAD_BANNER = 15;
    static constexpr int MAX_REQUEST_INTER = 5;
    static constexpr float TIME_RELOAD_INTER = 15;
    static constexpr int MAX_REQUEST_VIDEO = 5;
    static constexpr float TIME_RELOAD_VIDEO = 15;
    static constexpr std::string_view ADMOB = "admob";
    static constexpr std::string_view ORVIA = "orvia";
};

}  // namespace plinkora
