#include "services/RemoteConfigController.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>

#include "platform/net/RemoteConfigClient.h"
#include "platform/routines/Wait.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Bound.h"
#include "platform/system/Log.h"
#include "services/DataManager.h"

namespace plinkora {
namespace {

using platform::Log;
using platform::RemoteConfigClient;

// Every start asks the service again.
constexpr double kCacheLifetimeSeconds = 1.0;

bool HasKey(const RemoteConfigClient& client, const std::string& key) {
    const auto keys = client.Keys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Whole seconds in UTC: 1500 ms gives 1970-01-01T00:00:01Z, the fraction being dropped.
std::string FetchTime(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

void RemoteConfigController::FetchData() {
    platform::Runtime::Current().StartRoutine(FetchRoutine());
}

platform::Routine RemoteConfigController::FetchRoutine() {
    Log::Info("Fetch Data");
    if (RemoteConfigClient* client = platform::Bound<RemoteConfigClient>()) {
        auto finished = std::make_shared<bool>(false);
        client->Fetch(kCacheLifetimeSeconds, [finished] { *finished = true; });
        while (!*finished)
            co_await platform::NextFrame();
        FetchCompleted();
    } else {
        Log::Warning("no remote configuration service; the fetch fails");
    }
    const int showOpenAds = GetIntValue("ShowOpenAds", 1);
    DataManager::ShowOpenAds(showOpenAds == 0);
    Log::Info("Completed Fetch Data");
}

void RemoteConfigController::FetchCompleted() {
    RemoteConfigClient* client = platform::Bound<RemoteConfigClient>();
    Log::Info("<color=green>Fetch Completed</color>");
    if (!client || client->lastFetchStatus() != RemoteConfigClient::FetchStatus::Success) return;
    client->Activate([](bool) {
        if (RemoteConfigClient* active = platform::Bound<RemoteConfigClient>()) {
            Log::Info("Remote data loaded and ready (last fetch time " +
                      FetchTime(active->lastFetchTimeMs()) + ").");
        }
    });
}

int RemoteConfigController::GetIntValue(const std::string& key, int defaultValue) {
    const RemoteConfigClient* client = platform::Bound<RemoteConfigClient>();
    if (!client || !HasKey(*client, key)) return defaultValue;
    // A value with no whole-number reading ("no", 1.5, null) is no number at all: the
    // default, never 0, which would read as a deliberate 0.
    const std::optional<std::int64_t> value = client->Int64Value(key);
    if (!value) return defaultValue;
    // Cut to the low 32 bits, as the service's 64-bit integers are.
    return static_cast<int>(static_cast<std::uint32_t>(*value));
}

std::string RemoteConfigController::GetStringValue(const std::string& key,
                                                   const std::string& defaultValue) {
    const RemoteConfigClient* client = platform::Bound<RemoteConfigClient>();
    if (!client || !HasKey(*client, key)) return defaultValue;
    return client->StringValue(key).value_or("");
}

float RemoteConfigController::GetFloatValue(const std::string& key, float defaultValue) {
    const RemoteConfigClient* client = platform::Bound<RemoteConfigClient>();
    if (!client || !HasKey(*client, key)) return defaultValue;
    return static_cast<float>(client->DoubleValue(key).value_or(0.0));
}

}  // namespace plinkora
