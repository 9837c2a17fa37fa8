#pragma once

#include <string>
#include <string_view>

namespace plinkora {

// Typed access to the app's settings in the preferences store, one getter and one setter per
// setting. Each getter reads the store once with its fixed default; each setter writes once
// (and flushes where noted). Nothing is cached: a write by anyone is seen by the next read.
// Booleans are stored inverted: 0 is true, anything else false, so an absent key reads true.
class DataManager {
public:
    static int NumberPlay();
    static void NumberPlay(int value);
    static bool ShowOpenAds();
    static void ShowOpenAds(bool value);
    static float DelayFullBanner();
    static void DelayFullBanner(float value);
    static float DelayFullBannerStart();
    static void DelayFullBannerStart(float value);
    static float DelayAd();
    static void DelayAd(float value);
    static bool IsFirstTimePlay();
    static void IsFirstTimePlay(bool value);
    static float PercentShowStart();
    static void PercentShowStart(float value);
    static float PercentShowCross();
    static void PercentShowCross(float value);
    static int ShowCross();
    static void ShowCross(int value);
    static int ShowCrossIngame();
    static void ShowCrossIngame(int value);
    static bool CanShowRate();
    static void CanShowRate(bool value);
    // Flushed after every write.
    static int NumberRevive();
    static void NumberRevive(int value);
    // Flushed after every write.
    static std::string AppPromotionData();
    static void AppPromotionData(std::string_view value);
    static int ShowAd();
    static void ShowAd(int value);
    static int ShowAdAtStart();
    static void ShowAdAtStart(int value);
    static int ShowOrviaAds();
    static void ShowOrviaAds(int value);
    static float SpeedUp();
    static void SpeedUp(float value);
    static std::string Message();
    static void Message(std::string_view value);
    // Flushed after every write.
    static std::string UserName();
    static void UserName(std::string_view value);
    static int TimeNoti();
    static void TimeNoti(int value);
    static int ShowNativeAd();
    static void ShowNativeAd(int value);
    static std::string AdmobBanner();
    static void AdmobBanner(std::string_view value);
    static std::string AdmobFullBanner();
    static void AdmobFullBanner(std::string_view value);
    static std::string AdmobVideo();
    static void AdmobVideo(std::string_view value);
    static std::string NativeAd();
    static void NativeAd(std::string_view value);
    static bool ShowAdaptive();
    static void ShowAdaptive(bool value);
    static int TypeBanner();
    static void TypeBanner(int value);
};

}  // namespace plinkora
