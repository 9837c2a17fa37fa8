/*
 * Formats diagnostic lines and hands them to stderr, a size-limited file and the sinks, all from
 * one shared state behind one mutex. Write takes the lock, formats the text once for stderr and
 * the file, and gives the sinks the raw line. OpenFile and a write that would pass the limit both
 * go through OpenLocked, so each new file starts with the header. The helpers ending in Locked
 * expect their caller to hold the mutex.
 */
#include "platform/system/Log.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/files/TargetFile.h"

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::string path;
    std::string header;
    std::uintmax_t limit = Log::kFileLimit;
    int kept = Log::kKeptFiles;
    // Counted as text is written, so a write need not ask the file system for the size.
    std::uintmax_t fileBytes = 0;
    LogLevel stderrLowest = LogLevel::Warning;
    LogLevel fileLowest = LogLevel::Warning;
    std::string home;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSink = 1;
    std::set<std::string, std::less<>> said;
    std::string openProblem;
};

// Built on first use, so another static object's constructor can already log.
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

// "[tag] line\n" with the home folder hidden, continuation lines indented and every other
// control character replaced.
std::string Formatted(LogLevel level, std::string_view line, const std::string& home) {
    std::string out = std::string("[") + Tag(level) + "] ";
    out.reserve(out.size() + line.size() + 1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A match counts only where the path ends or a slash follows: with home "/home/me",
        // "/home/me/x" becomes "~/x" but "/home/menu" stays.
        const bool atHome = !home.empty() && line.compare(i, home.size(), home) == 0 &&
                            (i + home.size() == line.size() || line[i + home.size()] == '/');
        if (atHome) {
            out += '~';
            // The loop's own ++i steps over the last character of the home path.
            i += home.size() - 1;
            continue;
        }
        // Compared unsigned: where char is signed, the bytes of UTF-8 letters would be negative
        // and turn into '?'.
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte == '\n') {
            out += "\n    ";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += '?';
        } else {
            out += line[i];
        }
    }
    out += '\n';
    return out;
}

std::string Numbered(const std::string& path, int n) {
    return path + "." + std::to_string(n);
}

// PATH.kept is dropped, each older file moves up one number and PATH becomes PATH.1.
void Rotate(const LogState& s) {
    std::error_code ec;
    std::filesystem::remove(Numbered(s.path, s.kept), ec);
    // Counts down so that each target name is free: with five kept, .4 becomes .5 before .3
    // becomes .4. Errors are ignored, since some of the numbers may not exist yet.
    for (int n = s.kept - 1; n >= 1; --n)
        std::filesystem::rename(Numbered(s.path, n), Numbered(s.path, n + 1), ec);
    std::filesystem::rename(s.path, Numbered(s.path, 1), ec);
}

// Opens PATH for appending, after moving it aside when it is already full, and begins with
// the header.
bool OpenLocked(LogState& s) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(s.path, ec);
    // A file whose size cannot be read, such as one not made yet, counts as empty.
    s.fileBytes = ec ? 0 : size;
    if (s.fileBytes >= s.limit) {
        Rotate(s);
        s.fileBytes = 0;
    }
    const int fd = TargetFile::OpenForAppend(s.path, s.openProblem);
    if (fd < 0) return false;
    s.file = ::fdopen(fd, "a");
    if (!s.file) {
        ::close(fd);
        s.openProblem = "cannot write " + s.path;
        return false;
    }
    if (!s.header.empty()) {
        const std::string header = Formatted(LogLevel::Info, s.header, s.home);
        std::fputs(header.c_str(), s.file);
        s.fileBytes += header.size();
    }
    return true;
}

void WriteFileLocked(LogState& s, const std::string& text) {
    // A file counted as empty takes the text whatever its length. Otherwise, with a limit of 1024
    // and 1000 bytes used, a text of 30 bytes would make 1030, so the file is rotated first.
    if (s.fileBytes > 0 && s.fileBytes + text.size() > s.limit) {
        std::fclose(s.file);
        s.file = nullptr;
        Rotate(s);
        // On failure s.file stays null, and later lines skip the file until OpenFile succeeds.
        if (!OpenLocked(s)) return;
    }
    std::fputs(text.c_str(), s.file);
    // Flushed after each text, so lines already written survive a crash of the program.
    std::fflush(s.file);
    s.fileBytes += text.size();
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const bool toStderr = level >= s.stderrLowest;
    const bool toFile = s.file && level >= s.fileLowest;
    if (toStderr || toFile) {
        const std::string text = Formatted(level, line, s.home);
        if (toStderr) std::fputs(text.c_str(), stderr);
        if (toFile) WriteFileLocked(s, text);
    }
    // Sinks hear every level, whatever the two thresholds are. They run with the mutex held, so a
    // sink must not call Log itself.
    for (auto& [id, sink] : s.sinks)
        sink(level, line);
}

void Log::WriteOnce(LogLevel level, std::string_view line) {
    {
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        if (!s.said.emplace(line).second) return;
    }
    // Called after the block above has released the lock, because Write takes the same mutex,
    // which is not recursive.
    Write(level, line);
}

bool Log::OpenFile(const std::string& path, std::string header, std::uintmax_t limit, int kept,
                   std::string* error) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.path = path;
    s.header = std::move(header);
    s.limit = limit;
    s.kept = kept;
    const bool opened = OpenLocked(s);
    if (!opened && error) *error = s.openProblem;
    return opened;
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

void Log::SetFileLevel(LogLevel lowest) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.fileLowest = lowest;
}

void Log::HideHomeFolder(std::string home) {
    // Formatted looks for a slash after the home path, so one left at its end would prevent
    // matches.
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // A home of "/" would hide every path's first slash and nothing of the user.
    s.home = home.size() > 1 ? std::move(home) : std::string();
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.emplace_back(s.nextSink, std::move(sink));
    // Ids count up and are not reused, so removing one sink leaves the other ids valid.
    return s.nextSink++;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace platform
