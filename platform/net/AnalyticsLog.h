#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// The analytics event logger: each event one JSON line ({"time", "event", "params"}) in a
// file of the data folder. Past its size cap the file is kept as FILE.1 (replacing the one
// before) and a new one started, so it never grows without bound. The app's components log
// to the one bound as platform::Bound<AnalyticsLog>.
class AnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr std::uintmax_t kDefaultCap = 256 * 1024;
    // Seconds since the Unix epoch.
    using WallClock = std::function<std::int64_t()>;

    explicit AnalyticsLog(std::filesystem::path file, std::uintmax_t cap = kDefaultCap,
                          WallClock clock = {});

    void LogEvent(std::string_view name, const nlohmann::json& params = nlohmann::json::object());

private:
    std::filesystem::path file_;
    std::uintmax_t cap_;
    WallClock clock_;
    std::mutex mutex_;
    bool failed_ = false;
};

}  // namespace platform
