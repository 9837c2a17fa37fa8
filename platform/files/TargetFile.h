#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The one way to write a file: the user's export or screenshot, or one of the game's own
// files. The target must be absent or a regular file; a symbolic link, pipe, device or
// folder at the path is refused with one line and left exactly as it is, so nothing is ever
// written through a link or in place of a device. Every failure says why, a full disk too.
class TargetFile {
public:
    // Whether the path may be written, before any work is done for it; error says why not.
    static bool Check(const std::filesystem::path& file, std::string& error);

    // Writes bytes to a new file beside the target, flushes it to the disk and renames it
    // over the target: a reader sees the old content or the new, never half of either. The
    // new file keeps an existing target's permissions. False with the reason when the target
    // is refused or any step fails; the new file is removed then.
    static bool Replace(const std::filesystem::path& file, std::string_view bytes,
                        std::string& error);

    // Opens the file for appending (a log), making it when absent; the descriptor (close-on-
    // exec, blocking), or -1 with the reason. Never waits for a pipe's reader.
    static int OpenForAppend(const std::filesystem::path& file, std::string& error);
};

}  // namespace platform
