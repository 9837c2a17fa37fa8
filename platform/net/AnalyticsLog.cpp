/*
 * Appends events as JSON lines to a file and rotates that file when the next line would take it
 * past the cap. LogEvent builds the line first and then takes the mutex for the size check, the
 * rotation and the append, so lines from several threads do not mix. Bind and Bound share one
 * unlocked, non-owning pointer, so the logger has to be unbound before it is destroyed.
 */
#include "platform/net/AnalyticsLog.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/Folders.h"
#include "platform/Log.h"

namespace platform {
namespace {

AnalyticsLog* bound = nullptr;

std::int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Second 0 gives 1970-01-01T00:00:00Z. gmtime_r fills a local struct, where gmtime would share one
// between threads.
std::string IsoUtc(std::int64_t seconds) {
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::filesystem::path file, std::uintmax_t cap, WallClock clock)
    : file_(std::move(file)),
      cap_(cap),
      clock_(clock ? std::move(clock) : WallClock(&SystemSeconds)) {}

void AnalyticsLog::LogEvent(std::string_view name, const nlohmann::json& params) {
    // The replace handler substitutes invalid UTF-8 in a name or parameter, where the default
    // handler would throw.
    const std::string line =
        nlohmann::json{{"time", IsoUtc(clock_())}, {"event", name}, {"params", params}}.dump(
            -1, ' ', false, nlohmann::json::error_handler_t::replace) +
        "\n";
    std::lock_guard lock(mutex_);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    // A missing file sets ec and needs no rotation. With a cap of 262144, a file of 262100 bytes
    // and a line of 60 rotate first, as 262160 is over. A line longer than the cap is still
    // written, to a fresh file.
    if (!ec && size + line.size() > cap_) {
        std::filesystem::rename(file_, file_.string() + ".1", ec);
        // If the old file cannot be set aside it is deleted, giving up its events to keep the size
        // bounded.
        if (ec) std::filesystem::remove(file_, ec);
    }
    if (!Folders::Create(file_.parent_path())) return;
    std::ofstream out(file_, std::ios::app);
    out << line;
    // The warning comes once per logger, however many writes fail after it.
    if (!out.flush() && !failed_) {
        failed_ = true;
        Log::Warning("cannot write analytics events to " + file_.string());
    }
}

AnalyticsLog* AnalyticsLog::Bind(AnalyticsLog* log) {
    AnalyticsLog* before = bound;
    bound = log;
    return before;
}

AnalyticsLog* AnalyticsLog::Bound() {
    return bound;
}

}  // namespace platform
