#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/net/ReminderScheduler.h"

namespace platform {

// Keeps the pending reminders in a JSON file (one list per data folder, whichever board
// size runs). It shows nothing by itself: a player who does not start the game is never
// reached, which it says once in the log. The desktop back end keeps its list here too.
class FileReminderScheduler : public ReminderScheduler {
public:
    // Seconds since the Unix epoch.
    using WallClock = std::function<std::int64_t()>;
    static constexpr const char* kFileName = "reminders.json";

    explicit FileReminderScheduler(std::filesystem::path file, WallClock clock = {},
                                   bool quiet = false);

    void CancelAll() override;
    void Schedule(Reminder reminder, double delaySeconds) override;
    std::vector<Reminder> Pending() const override;

    // Every reminder in the file, due or not; a missing or damaged file reads as none. A
    // path that holds anything but a regular file (a pipe, a link, a file it may not read)
    // is never read nor replaced: the list is not kept this run, which is said once.
    std::vector<Reminder> All() const;
    std::int64_t Now() const { return clock_(); }
    // Whether the last read found a list it could not use, damaged or refused.
    bool unreadable() const { return unreadable_; }

    // The largest list read: three reminders a start need a few hundred bytes.
    static constexpr std::size_t kMaxBytes = 1u << 20;

private:
    bool Write(const std::vector<Reminder>& reminders) const;
    // Neither reads nor writes the file for the rest of the run, and says why once.
    void Refuse(const std::string& why) const;

    std::filesystem::path file_;
    WallClock clock_;
    mutable bool unreadable_ = false;
    mutable bool refused_ = false;
    mutable bool looked_ = false;
};

}  // namespace platform
