#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One reminder notification as the scheduler keeps it.
struct Reminder {
    int identifier = 0;
    // Seconds since the Unix epoch (UTC) at which it is shown.
    std::int64_t due = 0;
    std::string title;
    std::string message;
    // What a phone's scheduler also shows; the desktop uses the title, message and icons.
    std::string ticker;
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    // The scheduler's own icon ("star" is its built-in star) and its colour (r, g, b, a).
    std::string smallIcon;
    std::array<float, 4> smallIconColor{1, 1, 1, 1};
    // The app's icon resource.
    std::string largeIcon;
};

// The device's local notification scheduler: one list of pending reminders for the whole
// app, shown when due whether or not the game runs (as far as the back end can). The app's
// components use the one bound as platform::Bound<ReminderScheduler>.
class ReminderScheduler {
public:
    virtual ~ReminderScheduler() = default;
    virtual void CancelAll() = 0;
    // reminder.due is ignored: it is shown delaySeconds from now.
    virtual void Schedule(Reminder reminder, double delaySeconds) = 0;
    // Those not yet due, soonest first.
    virtual std::vector<Reminder> Pending() const = 0;
};

}  // namespace platform
