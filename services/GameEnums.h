/*
 * Gathers the key strings that DataManager passes to the preferences store, so that a getter and
 * its setter cannot drift apart. Some keys are kept elsewhere as literals, among them "ShowAd",
 * "ShowNativeAd" and "BestScore", so a new key should be checked against those as well.
 */
#pragma once

#include <string_view>

namespace plinkora {

// The preferences keys of the app's settings. The names are stored on players' machines:
// never change a string. APP_PROMOTION really is "APP_PROMOTION_DATA".
class GameEnums {
public:
    static constexpr std::string_view APP_PROMOTION = "APP_PROMOTION_DATA";
    static constexpr std::string_view USER_NAME = "USER_NAME";
    static constexpr std::string_view REVIVE = "REVIVE";
    static constexpr std::string_view SPEED_UP = "SPEED_UP";
    static constexpr std::string_view MESSAGE = "MESSAGE";
    static constexpr std::string_view DELAY_AD = "DELAY_AD";
    static constexpr std::string_view DELAY_FULLBANNER = "DELAY_FULLBANNER";
    // A float delay, not to be confused with the next key, which holds an integer switch.
    static constexpr std::string_view DELAY_FULLBANNER_START = "DELAY_FULLBANNER_START";
    static constexpr std::string_view SHOW_FULLBANNER_START = "SHOW_FULLBANNER_START";
    // Stored inverted, as are SHOW_RATE, ADAPTIVE_BANNER and SHOW_OPEN_AD: 0 means true. Code that
    // reads these keys without DataManager has to flip them itself.
    static constexpr std::string_view FIRST_TIME_PLAY = "FIRST_TIME_PLAY";
    static constexpr std::string_view TIME_NOTI = "TIME_NOTI";
    static constexpr std::string_view SHOW_CROSS = "SHOW_CROSS";
    static constexpr std::string_view SHOW_RATE = "SHOW_RATE";
    static constexpr std::string_view PERCENT_SHOW_START = "PERCENT_SHOW_START";
    static constexpr std::string_view PERCENT_SHOW_CROSS = "PERCENT_SHOW_CROSS";
    static constexpr std::string_view NUMBER_PLAY = "NUMBER_PLAY";
    static constexpr std::string_view SHOW_CROSS_INGAME = "SHOW_CROSS_INGAME";
    static constexpr std::string_view ORVIA_ADS = "ORVIA_ADS";
    static constexpr std::string_view ADMOB_BANNER = "ADMOB_BANNER";
    static constexpr std::string_view ADMOB_FULL_BANNER = "ADMOB_FULL_BANNER";
    static constexpr std::string_view ADMOB_VIDEO = "ADMOB_VIDEO";
    static constexpr std::string_view NATIVE_AD = "NATIVE_AD";
    static constexpr std::string_view ADAPTIVE_BANNER = "ADAPTIVE_BANNER";
    static constexpr std::string_view SHOW_OPEN_AD = "SHOW_OPEN_AD";
    static constexpr std::string_view TYPE_BANNER = "TYPE_BANNER";
};

}  // namespace plinkora
