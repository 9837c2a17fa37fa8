#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace platform {

// An advisory lock on a file beside a store, held for the life of this object: one running
// instance per store file. The lock goes with the process, so a killed instance leaves none.
//
// A game holds it for as long as it runs; a command (prefs set) only for a moment, so one
// who finds a command's lock waits a little for it rather than calling the store in use.
// A game marks its lock with a second, record lock on the same file, which tells the two
// apart.
class StoreLock {
public:
    enum class Kind { Game, Command };
    // NotAFile: something other than a regular file lies where the lock file belongs (why
    // says what); it is never opened.
    enum class Result { Held, InUse, Unavailable, NotAFile };

    // How long a command's lock is waited for.
    static constexpr std::chrono::milliseconds kCommandWait{3000};

    StoreLock() = default;
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Held once the lock is ours; InUse when a game holds it, or a command still does after
    // kCommandWait; Unavailable when the lock file can be neither created nor opened (why
    // says so).
    Result Acquire(const std::filesystem::path& file, Kind kind, std::string& why);
    // Whether a game or a command holds the lock now; the lock file is neither created nor
    // held.
    static bool Taken(const std::filesystem::path& file);

private:
    int fd_ = -1;
};

}  // namespace platform
