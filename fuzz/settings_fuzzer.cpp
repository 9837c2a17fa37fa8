// The settings document on arbitrary text: it is applied, or refused with a log line, and the
// settings read back afterwards are the values of their types (the numbers finite).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Log.h"
#include "platform/PrefsScope.h"
#include "services/Context.h"
#include "services/DataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::Log::SetStderrLevel(platform::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    platform::PrefsScope prefs;
    const std::string text(reinterpret_cast<const char*>(data), size);
    plinkora::Context::ConvertJsonToData(text);
    for (const float value :
         {plinkora::DataManager::DelayAd(), plinkora::DataManager::DelayFullBanner(),
          plinkora::DataManager::DelayFullBannerStart(), plinkora::DataManager::PercentShowStart(),
          plinkora::DataManager::PercentShowCross()}) {
        if (!std::isfinite(value)) std::abort();
    }
    return 0;
}
