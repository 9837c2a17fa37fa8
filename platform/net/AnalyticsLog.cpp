/*
 * Appends each event to a file as one line of JSON with a UTC time. LogEvent builds the line,
 * moves a full file aside, then opens, writes and closes the file for every event. Failures to
 * open or write do not reach the caller; the first one is logged.
 */
#include "platform/net/AnalyticsLog.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "platform/files/TargetFile.h"
#include "platform/system/Folders.h"
#include "platform/system/Log.h"

namespace platform {
namespace {

std::int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Whole seconds in UTC: 0 gives 1970-01-01T00:00:00Z.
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
    // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
    // would throw.
    const std::string line =
        nlohmann::json{{"time", IsoUtc(clock_())}, {"event", name}, {"params", params}}.dump(
            -1, ' ', false, nlohmann::json::error_handler_t::replace) +
        "\n";
    // Held from the size check to the last write, so threads sharing this logger cannot mix lines
    // or both move the file.
    std::lock_guard lock(mutex_);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    // A missing file sets ec and skips this. With a cap of 262144, a 262000-byte file and a
    // 200-byte line would make 262200, so the file moves first.
    if (!ec && size + line.size() > cap_) {
        std::filesystem::rename(file_, file_.string() + ".1", ec);
        // If it cannot be renamed, the old events are given up to keep the cap.
        if (ec) std::filesystem::remove(file_, ec);
    }
    if (!Folders::Create(file_.parent_path())) return;
    // Appended only to a regular file: a pipe there would hold the main thread, a link
    // would put the events elsewhere.
    std::string error;
    const int fd = TargetFile::OpenForAppend(file_, error);
    bool wrote = fd >= 0;
    // write may take only part of the line, so the loop goes on with the rest.
    for (std::string_view rest = line; wrote && !rest.empty();) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        wrote = n > 0;
        if (n > 0) rest.remove_prefix(static_cast<std::size_t>(n));
        if (!wrote)
            error = std::string("cannot write ") + file_.string() + ": " +
                    std::strerror(n == 0 ? ENOSPC : errno);
    }
    if (fd >= 0) ::close(fd);
    // failed_ is never cleared, so a lasting fault gives one warning, not one per event.
    if (!wrote && !failed_) {
        failed_ = true;
        Log::Warning("analytics events are not kept: " + error);
    }
}

}  // namespace platform
