// The settings document on arbitrary text, whole and as its promotion array (nested in as
// many levels as the first byte says): it is applied, or refused with a log line, and the
// settings read back afterwards are the values of their types (the numbers finite). An
// array it accepts is written back out, the serialising path a hostile nesting once
// overflowed: the text stored is that array again, and nothing of a document nested past
// the bound is stored.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "context/Context.h"
#include "platform/files/OutsideJson.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/system/Log.h"
#include "services/DataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::Log::SetStderrLevel(platform::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        platform::PrefsScope prefs;
        plinkora::Context::ConvertJsonToData(text);
        for (const float value :
             {plinkora::DataManager::DelayAd(), plinkora::DataManager::DelayFullBanner(),
              plinkora::DataManager::DelayFullBannerStart(),
              plinkora::DataManager::PercentShowStart(),
              plinkora::DataManager::PercentShowCross()}) {
            if (!std::isfinite(value)) std::abort();
        }
    }
    platform::PrefsScope prefs;
    // The first byte also picks a nesting to wrap the array in, up to some 127,000 levels:
    // deep enough to overflow any serialiser that recursed, whatever the input's length.
    const std::size_t depth = size > 0 ? (data[0] & 0x7f) * 1000u : 0;
    const std::string array = std::string(depth, '[') + text + std::string(depth, ']');
    const std::string document = R"({"AppPromotion": )" + array + R"(, "ShowAd": 1})";
    std::string why;
    const std::optional<nlohmann::json> parsed = platform::OutsideJson::Parse(document, why);
    plinkora::Context::ConvertJsonToData(document);
    const std::string stored = plinkora::DataManager::AppPromotionData();
    // A document refused before it was parsed stores nothing; nor does one that stopped
    // before its promotion array.
    if (!parsed || !parsed->is_object() || stored.empty()) {
        if (!stored.empty()) std::abort();
        return 0;
    }
    const nlohmann::json& promotion = parsed->at("AppPromotion");
    if (!promotion.is_array()) {
        if (stored != "null") std::abort();
        return 0;
    }
    const std::optional<nlohmann::json> back = platform::OutsideJson::Parse(stored, why);
    if (!back || *back != promotion) std::abort();
    return 0;
}
