/*
 * Registers a sink with Log on construction, stores each line it receives under a mutex, and lets
 * tests search or count them by level until the destructor removes the sink.
 */
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Log.h"

namespace platform::test {

// Collects the log lines written while it lives.
class LogListener {
public:
    LogListener() {
        id_ = Log::AddSink([this](LogLevel level, std::string_view line) {
            std::lock_guard lock(mutex_);
            // The line is copied because the view need not stay valid after the call.
            lines_.push_back({level, std::string(line)});
        });
    }
    ~LogListener() { Log::RemoveSink(id_); }
    // The sink captures this, and a copy would remove the same id a second time.
    LogListener(const LogListener&) = delete;
    LogListener& operator=(const LogListener&) = delete;

    // True when a line of that level contains the text.
    bool Has(LogLevel level, std::string_view text) const {
        std::lock_guard lock(mutex_);
        for (const auto& l : lines_) {
            if (l.level == level && l.text.find(text) != std::string::npos) return true;
        }
        return false;
    }
    int Count(LogLevel level) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& l : lines_)
            n += l.level == level;
        return n;
    }

private:
    struct Line {
        LogLevel level;
        std::string text;
    };
    // Mutable so that the const queries can lock it.
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    int id_ = 0;
};

}  // namespace platform::test
