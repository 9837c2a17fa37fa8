#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// Plain diagnostic lines: stderr, an optional log file, and any sinks (tests listen here).
// Safe to call from any thread.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    // Appends every later line to the file; false when it cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    // Info lines on stderr are on by default; tools that print JSON turn them off.
    static void SetStderrLevel(LogLevel lowest);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

}  // namespace platform
