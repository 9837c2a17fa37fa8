#include "platform/sqlite/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/sqlite/StoreEntry.h"

namespace platform {
namespace {

// The game's mark: a shared record lock on the lock file's first byte. Shared, so that a
// lock file opened only to read (in a read-only folder) can carry it too.
struct flock MarkRange(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 1;
    return range;
}

bool GameHolds(int fd) {
    struct flock probe = MarkRange(F_WRLCK);
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

}  // namespace

StoreLock::~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
}

StoreLock::Result StoreLock::Acquire(const std::filesystem::path& file, Kind kind,
                                     std::string& why) {
    if (fd_ >= 0) return Result::Held;
    // Looked at first: a device is never opened, a link never followed.
    const StoreEntry entry = StoreEntry::At(file);
    if (entry.foreign()) {
        why = entry.Describe();
        return Result::NotAFile;
    }
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    // A lock file left in a folder that is now read-only still locks when opened to read.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | kFlags);
    if (fd < 0) {
        why = std::strerror(errno);
        return Result::Unavailable;
    }
    // Whatever replaced the file since it was looked at is not locked either.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return Result::NotAFile;
    }
    const auto deadline = std::chrono::steady_clock::now() + kCommandWait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK) {
            ::close(fd);
            why = std::strerror(error);
            return Result::Unavailable;
        }
        if (GameHolds(fd) || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return Result::InUse;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (kind == Kind::Game) {
        struct flock mark = MarkRange(F_RDLCK);
        // Without the mark a second instance waits kCommandWait before it says in use.
        ::fcntl(fd, F_OFD_SETLK, &mark);
    }
    fd_ = fd;
    return Result::Held;
}

bool StoreLock::Taken(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool taken = false;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // A shared lock for a moment: one who comes meanwhile gets the lock a poll later.
        taken = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    }
    ::close(fd);
    return taken;
}

}  // namespace platform
