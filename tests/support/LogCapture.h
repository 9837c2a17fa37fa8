/*
 * Collects log output through a sink on platform::Log, so a test can ask afterwards what was
 * written at which level.
 */
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/system/Log.h"

namespace plinkora_test {

// Keeps every log line written while it lives.
class LogCapture {
public:
    LogCapture() {
        id_ = platform::Log::AddSink([this](platform::LogLevel level, std::string_view line) {
            // Copied into a string, since the text behind the view need not outlast the call.
            lines_.emplace_back(level, std::string(line));
        });
    }
    // The sink appends to lines_ through this, so it goes before the members do.
    ~LogCapture() { platform::Log::RemoveSink(id_); }
    // A copy would hold the same id_ and remove the sink a second time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Whether a line of that level contains every one of the parts.
    bool Has(platform::LogLevel level, const std::vector<std::string>& parts) const {
        // One entry must hold all the parts, in any order; an empty list matches any line of that
        // level.
        return std::any_of(lines_.begin(), lines_.end(), [&](const auto& entry) {
            return entry.first == level &&
                   std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
                       return entry.second.find(part) != std::string::npos;
                   });
        });
    }
    std::size_t Count(platform::LogLevel level) const {
        return std::count_if(lines_.begin(), lines_.end(),
                             [&](const auto& entry) { return entry.first == level; });
    }

private:
    int id_ = 0;
    std::vector<std::pair<platform::LogLevel, std::string>> lines_;
};

}  // namespace plinkora_test
