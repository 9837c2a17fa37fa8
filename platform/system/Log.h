#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// Plain diagnostic lines: stderr, an optional log file, and any sinks (tests listen here).
// Info lines are the game's running commentary (every drop, every cleared line, board dumps):
// stderr and the file leave them out unless asked for; warnings and errors always go.
// Every line is written as one line: control characters become '?', and the lines of a
// multi-line text are indented, so no text can pass for a line of its own. Safe to call from
// any thread.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // A file past this size is moved aside as PATH.1 (PATH.1 to PATH.2, and so on), keeping
    // this many old files.
    static constexpr std::uintmax_t kFileLimit = 1 << 20;
    static constexpr int kKeptFiles = 5;

    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);
    // The line only the first time it is said in this run: a problem that every write would
    // meet again (a full disk, a folder that cannot be made) is told once per cause.
    static void WarningOnce(std::string_view line) { WriteOnce(LogLevel::Warning, line); }
    static void ErrorOnce(std::string_view line) { WriteOnce(LogLevel::Error, line); }
    static void WriteOnce(LogLevel level, std::string_view line);

    // Appends every later line to the file, rotating it by size at once and while it is
    // written; header is written on opening and at the top of each new file, so that every
    // file says what wrote it. Only a regular file is appended to (never a pipe, device or
    // link). False, with why in error, when the file cannot be opened.
    static bool OpenFile(const std::string& path, std::string header = {},
                         std::uintmax_t limit = kFileLimit, int kept = kKeptFiles,
                         std::string* error = nullptr);
    static void CloseFile();
    // The lowest level shown on stderr and written to the file (both Warning by default).
    static void SetStderrLevel(LogLevel lowest);
    static void SetFileLevel(LogLevel lowest);
    // Paths below the user's home folder are written as "~/...": the log goes to support
    // without the user's name in it.
    static void HideHomeFolder(std::string home);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

}  // namespace platform
