/*
 * Schedules reminders by running systemd-run and cancels them with systemctl, both through
 * Subprocess. The list in list_ is kept alongside: Schedule adds each reminder to it, and
 * CancelAll reads it to find the units to stop. Both sides derive the unit name from the
 * identifier through UnitName, so a change there leaves timers already set out of reach.
 */
#include "platform/desktop/SystemdReminderScheduler.h"

#include <cmath>

#include "platform/desktop/Subprocess.h"
#include "platform/system/Log.h"

namespace platform {
namespace {

// Each command blocks its caller up to this long: about 15 s at worst for Available's three, and 5
// s per listed reminder in CancelAll.
constexpr int kCommandTimeoutMs = 5000;

}  // namespace

bool SystemdReminderScheduler::Available() {
    const auto manager =
        Subprocess::Run({"systemctl", "--user", "show-environment"}, kCommandTimeoutMs);
    const auto notifier = Subprocess::Run({"notify-send", "--version"}, kCommandTimeoutMs);
    const auto runner = Subprocess::Run({"systemd-run", "--version"}, kCommandTimeoutMs);
    // An empty optional never equals 0, so a program that is missing or timed out counts as
    // unavailable.
    return manager == 0 && notifier == 0 && runner == 0;
}

std::string SystemdReminderScheduler::UnitName(int identifier) {
    return "plinkora-reminder-" + std::to_string(identifier);
}

std::vector<std::string> SystemdReminderScheduler::ScheduleCommand(const Reminder& reminder,
                                                                   double delaySeconds) {
    // Whole seconds, at least one: 90.6 becomes 91, and 0.2 or a negative delay becomes 1.
    const long long seconds = std::llround(std::max(1.0, delaySeconds));
    std::vector<std::string> command = {
        "systemd-run",
        "--user",
        "--quiet",
        "--collect",
        "--unit=" + UnitName(reminder.identifier),
        "--on-active=" + std::to_string(seconds) + "s",
        "--timer-property=AccuracySec=1s",
        "--",
        "notify-send",
        std::string("--app-name=") + kAppName,
        std::string("--hint=string:desktop-entry:") + kDesktopEntry};
    // A notice shows one icon: the app's installed one for its icon resource, else the
    // desktop's "starred" for the scheduler's built-in star.
    if (!reminder.largeIcon.empty())
        command.push_back(std::string("--icon=") + kDesktopEntry);
    else if (reminder.smallIcon == "star")
        command.push_back("--icon=starred");
    // The second "--" ends notify-send's own options, so a title starting with a dash stays text.
    command.insert(command.end(), {"--", reminder.title, reminder.message});
    return command;
}

void SystemdReminderScheduler::CancelAll() {
    for (const Reminder& reminder : list_.All()) {
        const std::string unit = UnitName(reminder.identifier);
        // A timer that already fired or was removed by hand is no failure.
        Subprocess::Run({"systemctl", "--user", "stop", "--", unit + ".timer"}, kCommandTimeoutMs);
    }
    // Cleared last, since the loop above needs the identifiers.
    list_.CancelAll();
}

void SystemdReminderScheduler::Schedule(Reminder reminder, double delaySeconds) {
    const auto status = Subprocess::Run(ScheduleCommand(reminder, delaySeconds), kCommandTimeoutMs);
    if (status != 0) {
        Log::Warning("the desktop could not schedule reminder " + UnitName(reminder.identifier) +
                     "; it is only listed");
    }
    // Done even after a failure, and last, because the move empties the reminder used above.
    list_.Schedule(std::move(reminder), delaySeconds);
}

}  // namespace platform
