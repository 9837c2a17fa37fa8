/*
 * Sends each line to stderr, an optional file and the registered sinks. One mutex guards all the
 * shared state, so lines from different threads do not mix.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    LogLevel stderrLowest = LogLevel::Info;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSink = 1;
};

// Built on first use, so logging works even during the start-up of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

const char* Tag(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // A string_view need not end in a zero byte, so the length is passed to the format as the int
    // it expects.
    const int len = static_cast<int>(line.size());
    if (level >= s.stderrLowest) std::fprintf(stderr, "[%s] %.*s\n", Tag(level), len, line.data());
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", Tag(level), len, line.data());
        // Flushed per line, so a later crash does not lose lines still in the buffer.
        std::fflush(s.file);
    }
    // Sinks get every level, whatever the stderr threshold. They run with the mutex held, so a
    // sink must not call Log itself.
    for (auto& [id, sink] : s.sinks)
        sink(level, line);
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed first; if the new one fails to open, file logging is off.
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetStderrLevel(LogLevel lowest) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrLowest = lowest;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.emplace_back(s.nextSink, std::move(sink));
    // Ids count up from 1 and are not reused after a removal.
    return s.nextSink++;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace platform
