#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

// What lies at one of a store's paths, looked at without following a link, opening anything
// or waiting: a FIFO, a device or a folder where a file belongs is told apart before any
// open could block on it or write through it.
class StoreEntry {
public:
    enum class Kind { Absent, Regular, Link, Folder, Fifo, Device, Socket, Unreachable };

    static StoreEntry At(const std::filesystem::path& path);
    // For a path that cannot be reached: which folder on it stops the way, and why.
    static std::string Blocker(const std::filesystem::path& path);

    Kind kind() const { return kind_; }
    bool absent() const { return kind_ == Kind::Absent; }
    bool regular() const { return kind_ == Kind::Regular; }
    // Something other than a regular file lies there (not absent, not unreachable).
    bool foreign() const { return !absent() && !regular() && kind_ != Kind::Unreachable; }
    // The size of a regular file.
    std::uintmax_t size() const { return size_; }
    // For Unreachable: the system's reason (a folder on the path may not be searched, or a
    // file stands where a folder belongs).
    int error() const { return error_; }
    // "a FIFO", "a folder", ... for a line that says what was found; the error's text when
    // unreachable.
    std::string Describe() const;

private:
    Kind kind_ = Kind::Absent;
    std::uintmax_t size_ = 0;
    int error_ = 0;
};

}  // namespace platform
