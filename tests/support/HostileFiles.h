#pragma once

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace plinkora_test {

// The odd things a path can hold, made in a test's own folder.
inline void MakeFifo(const std::filesystem::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
}

// A device that fails every write, as /dev/full does: the real one when this user cannot
// replace it anyway, else a private node of the same device (a test gone wrong then damages
// nothing outside its folder).
inline std::filesystem::path FullDevice(const std::filesystem::path& folder) {
    if (::geteuid() != 0) return "/dev/full";
    const std::filesystem::path node = folder / "full";
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) return {};
    return node;
}

// A listening Unix socket; the descriptor stays open for the test's life.
inline int MakeSocket(const std::filesystem::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    return fd;
}

// A sparse file of the given size: huge on paper, nothing on the disk.
inline void MakeSparse(const std::filesystem::path& path, std::uintmax_t size) {
    std::ofstream{path};
    std::filesystem::resize_file(path, size);
}

// Runs body in a child process and returns its exit status (128 + signal when killed).
// With asOther the child first becomes user 65534 (root passes every permission check);
// with fileLimit its writes fail past that many bytes (EFBIG, as a full disk would fail).
struct ChildRules {
    bool asOther = false;
    rlim_t fileLimit = RLIM_INFINITY;
};
inline int InChild(const ChildRules& rules, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (rules.asOther && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            _exit(125);
        if (rules.fileLimit != RLIM_INFINITY) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rules.fileLimit, rules.fileLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
        }
        _exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace plinkora_test
