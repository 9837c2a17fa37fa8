#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The one way to read a file the program did not just write itself: a settings document, a
// moves file, a cached list. Only a regular file is read; a pipe, device, socket or folder is
// refused at once, without waiting for a writer and without reading a byte, and so is a file
// larger than the reader's limit. Every refusal is one line that names the file.
class OutsideFile {
public:
    // A file the user names may be a link to the real one; the game's own files never are,
    // so a link there is someone else's doing.
    enum class Links { Follow, Refuse };
    struct Rules {
        std::size_t maxBytes;
        Links links = Links::Follow;
    };
    enum class Outcome { Read, Absent, Refused };
    struct Result {
        Outcome outcome = Outcome::Refused;
        std::string text;
        // Unless read, one line naming the file: "PATH is not a regular file (a named
        // pipe)", "PATH is larger than N bytes", "PATH: Permission denied", "PATH: No such
        // file or directory".
        std::string error;
        // The system's error when the file is absent or opening or reading it failed; 0 for
        // a refusal of the file's kind or size.
        int errorNumber = 0;

        explicit operator bool() const { return outcome == Outcome::Read; }
        bool absent() const { return outcome == Outcome::Absent; }
        // The error for a log line about what the file is: "cannot read the settings
        // document PATH: Permission denied", "the settings document PATH is not a regular
        // file (a folder)".
        std::string Message(std::string_view what) const;
    };

    // The limit of a document a person writes by hand or a tool exports: settings, the ad
    // network's behaviour, a moves file.
    static constexpr std::size_t kDocumentLimit = 4u << 20;

    // Absent only when nothing at all is at the path (a dangling link counts as absent when
    // links are followed, as refused when they are not).
    static Result Read(const std::filesystem::path& file, const Rules& rules);

    // What kind of file a mode names, for messages: "a named pipe", "a folder", ...
    static const char* KindName(unsigned mode);
};

}  // namespace platform
