#pragma once

#include <filesystem>
#include <string>

namespace platform {

// An advisory lock on a file beside a store, held for the life of this object: one running
// instance per store file. The lock goes with the process, so a killed instance leaves none.
class StoreLock {
public:
    enum class Result { Held, InUse, Unavailable };

    StoreLock() = default;
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Held once the lock is ours; InUse when another instance holds it; Unavailable when the
    // lock file can be neither created nor opened (why says so).
    Result Acquire(const std::filesystem::path& file, std::string& why);

private:
    int fd_ = -1;
};

}  // namespace platform
