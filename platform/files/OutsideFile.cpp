#include "platform/files/OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

void Fail(OutsideFile::Result& result, const std::filesystem::path& file, int error) {
    result.errorNumber = error;
    result.error = file.string() + ": " + std::strerror(error);
}

void NotRegular(OutsideFile::Result& result, const std::filesystem::path& file, unsigned mode) {
    result.error = file.string() + " is not a regular file (" + OutsideFile::KindName(mode) + ")";
}

void TooLarge(OutsideFile::Result& result, const std::filesystem::path& file, std::size_t limit) {
    result.error = file.string() + " is larger than " + std::to_string(limit) + " bytes";
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

const char* OutsideFile::KindName(unsigned mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISREG(mode)) return "a regular file";
    return "not a file";
}

std::string OutsideFile::Result::Message(std::string_view what) const {
    if (errorNumber != 0) return "cannot read " + std::string(what) + " " + error;
    return std::string(what) + " " + error;
}

OutsideFile::Result OutsideFile::Read(const std::filesystem::path& file, const Rules& rules) {
    Result result;
    const bool follow = rules.links == Links::Follow;
    // Looked at before it is opened, so that a device is never opened at all (opening one
    // can act: a tape rewinds, a terminal becomes ours).
    struct stat before {};
    if ((follow ? ::stat(file.c_str(), &before) : ::lstat(file.c_str(), &before)) != 0) {
        Fail(result, file, errno);
        if (result.errorNumber == ENOENT) result.outcome = Outcome::Absent;
        return result;
    }
    if (!S_ISREG(before.st_mode)) {
        NotRegular(result, file, before.st_mode);
        return result;
    }
    if (static_cast<std::uintmax_t>(before.st_size) > rules.maxBytes) {
        TooLarge(result, file, rules.maxBytes);
        return result;
    }
    // Not blocking and not following, in case the file was swapped for a pipe or a link
    // since it was looked at; what was opened is checked again.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    const Descriptor fd(::open(file.c_str(), flags));
    if (fd.get() < 0) {
        if (errno == ELOOP) {
            NotRegular(result, file, S_IFLNK);
        } else {
            Fail(result, file, errno);
        }
        return result;
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) {
        Fail(result, file, errno);
        return result;
    }
    if (!S_ISREG(opened.st_mode)) {
        NotRegular(result, file, opened.st_mode);
        return result;
    }
    // One byte past the limit tells a file that grew since it was looked at.
    std::string text;
    text.reserve(static_cast<std::size_t>(opened.st_size));
    char buffer[1 << 16];
    while (text.size() <= rules.maxBytes) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            Fail(result, file, errno);
            return result;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    if (text.size() > rules.maxBytes) {
        TooLarge(result, file, rules.maxBytes);
        return result;
    }
    result.outcome = Outcome::Read;
    result.text = std::move(text);
    return result;
}

}  // namespace platform
