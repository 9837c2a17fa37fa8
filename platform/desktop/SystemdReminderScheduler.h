#pragma once

#include <string>
#include <vector>

#include "platform/net/FileReminderScheduler.h"

namespace platform {

// Real desktop reminders: each one a transient `systemd-run --user` timer unit that runs
// `notify-send` when due, whether or not the game runs. Started with an argument vector,
// never through a shell; cancelled by their unit names, which the list file remembers
// (the same list `plinkora notifications` prints).
class SystemdReminderScheduler : public ReminderScheduler {
public:
    // How the desktop tells the notices are the game's: its name, and its desktop entry,
    // whose id is also the name of the icon it installs (the app's icon resource).
    static constexpr const char* kAppName = "Plinkora";
    static constexpr const char* kDesktopEntry = "org.plinkora.Plinkora";

    explicit SystemdReminderScheduler(FileReminderScheduler& list) : list_(list) {}

    // Whether systemd-run, notify-send and a user service manager can be reached.
    static bool Available();
    static std::string UnitName(int identifier);
    // The command that schedules one reminder.
    static std::vector<std::string> ScheduleCommand(const Reminder& reminder, double delaySeconds);

    void CancelAll() override;
    void Schedule(Reminder reminder, double delaySeconds) override;
    std::vector<Reminder> Pending() const override { return list_.Pending(); }

private:
    FileReminderScheduler& list_;
};

}  // namespace platform
