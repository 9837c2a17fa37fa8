/*
 * Classifies what lies at a path from a single lstat, and explains in words why a path cannot be
 * reached. At is the only place that builds a filled entry; Blocker calls it on each longer prefix
 * of a path until one stops the way, and Describe turns the kind, or the saved errno, into the
 * text for a message.
 */
#include "platform/sqlite/StoreEntry.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform {

StoreEntry StoreEntry::At(const std::filesystem::path& path) {
    StoreEntry entry;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        // A missing file or folder is an absent store; any other failure (a folder that may
        // not be searched, a file standing in for a folder) is not.
        entry.error_ = errno;
        entry.kind_ = entry.error_ == ENOENT ? Kind::Absent : Kind::Unreachable;
        return entry;
    }
    switch (info.st_mode & S_IFMT) {
        case S_IFREG:
            entry.kind_ = Kind::Regular;
            entry.size_ = static_cast<std::uintmax_t>(info.st_size);
            break;
        case S_IFLNK:
            entry.kind_ = Kind::Link;
            break;
        case S_IFDIR:
            entry.kind_ = Kind::Folder;
            break;
        case S_IFIFO:
            entry.kind_ = Kind::Fifo;
            break;
        case S_IFSOCK:
            entry.kind_ = Kind::Socket;
            break;
        // Character and block devices both end here.
        default:
            entry.kind_ = Kind::Device;
            break;
    }
    return entry;
}

// Walks down from the first part: for /a/b/prefs where b is a regular file, "/" and "/a" pass and
// the answer is "/a/b is a file, not a folder".
std::string StoreEntry::Blocker(const std::filesystem::path& path) {
    std::filesystem::path reached;
    for (const std::filesystem::path& part : path) {
        const std::filesystem::path next = reached / part;
        const StoreEntry entry = At(next);
        if (entry.kind_ == Kind::Unreachable) {
            // A refused lookup is the fault of the folder already reached, not of the part looked
            // for in it, so that folder is named; with none reached yet there is none to name.
            if (entry.error_ != EACCES || reached.empty()) break;
            return "the folder " + reached.string() +
                   " may not be searched: " + std::strerror(entry.error_);
        }
        // The last part is the store's own place and need not be a folder; past an absent part
        // there is nothing to look at.
        if (next == path || entry.absent()) break;
        std::error_code ec;
        // A link to a folder leads on; anything else stops the way as a file would.
        if (entry.kind_ != Kind::Folder && !std::filesystem::is_directory(next, ec)) {
            return next.string() + " is " + entry.Describe() + ", not a folder";
        }
        reached = next;
    }
    // No folder was found to blame, so the system's reason for the whole path is given.
    return path.string() + ": " + std::strerror(At(path).error_);
}

std::string StoreEntry::Describe() const {
    switch (kind_) {
        case Kind::Absent:
            return "nothing";
        case Kind::Regular:
            return "a file";
        case Kind::Link:
            return "a symbolic link";
        case Kind::Folder:
            return "a folder";
        case Kind::Fifo:
            return "a FIFO";
        case Kind::Device:
            return "a device";
        case Kind::Socket:
            return "a socket";
        case Kind::Unreachable:
            break;
    }
    return std::strerror(error_);
}

}  // namespace platform
