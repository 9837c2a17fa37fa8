#include "platform/files/TargetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/files/OutsideFile.h"

namespace platform {
namespace {

std::string Cannot(const std::filesystem::path& file, int error) {
    return "cannot write " + file.string() + ": " + std::strerror(error);
}

std::string Refused(const std::filesystem::path& file, mode_t mode) {
    return file.string() + " is not a regular file (" + OutsideFile::KindName(mode) +
           "); it is left as it is";
}

// Whether what lstat found may be replaced: nothing, or a regular file.
bool MayReplace(const std::filesystem::path& file, struct stat& info, bool& exists,
                std::string& error) {
    exists = false;
    if (::lstat(file.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        error = Cannot(file, errno);
        return false;
    }
    exists = true;
    if (!S_ISREG(info.st_mode)) {
        error = Refused(file, info.st_mode);
        return false;
    }
    return true;
}

// A name beside the target that no one else uses: made with O_EXCL, so an existing file or
// link of that name is never opened.
int CreateBeside(const std::filesystem::path& file, mode_t mode, std::string& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto stamp = static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count());
        name = file.string() + ".new-" + std::to_string(::getpid()) + "-" +
               std::to_string(counter.fetch_add(1) ^ (stamp & 0xffff));
        const int fd = ::open(
            name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

}  // namespace

bool TargetFile::Check(const std::filesystem::path& file, std::string& error) {
    struct stat info {};
    bool exists = false;
    return MayReplace(file, info, exists, error);
}

bool TargetFile::Replace(const std::filesystem::path& file, std::string_view bytes,
                         std::string& error) {
    struct stat info {};
    bool exists = false;
    if (!MayReplace(file, info, exists, error)) return false;
    // A new file gets what the umask allows, as any file the program makes would.
    const mode_t mode = exists ? (info.st_mode & 07777) : 0666;
    std::string temporary;
    const int fd = CreateBeside(file, mode, temporary);
    if (fd < 0) {
        error = Cannot(file, errno);
        return false;
    }
    if (exists) ::fchmod(fd, mode);
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int problem = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        problem = errno;
    }
    // Looked at again just before the rename: a link or pipe put there meanwhile stays.
    if (ok && !MayReplace(file, info, exists, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
        ok = false;
        problem = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        error = Cannot(file, problem);
        return false;
    }
    return true;
}

int TargetFile::OpenForAppend(const std::filesystem::path& file, std::string& error) {
    struct stat info {};
    bool exists = false;
    if (!MayReplace(file, info, exists, error)) return -1;
    // Without O_NONBLOCK a pipe put there since would hold the open until a reader came.
    const int fd = ::open(
        file.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno == ELOOP ? Refused(file, S_IFLNK) : Cannot(file, errno);
        return -1;
    }
    if (::fstat(fd, &info) != 0) {
        error = Cannot(file, errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        error = Refused(file, info.st_mode);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace platform
