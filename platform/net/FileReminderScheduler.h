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

    // Every reminder in the file, due or not; a missing or damaged file reads as none.
    std::vector<Reminder> All() const;
    std::int64_t Now() const { return clock_(); }

private:
    bool Write(const std::vector<Reminder>& reminders) const;

    std::filesystem::path file_;
    WallClock clock_;
};

}  // namespace platform
