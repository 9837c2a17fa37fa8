#pragma once

#include <string_view>

namespace plinkora {

// Schedules the reminder notifications through the platform's scheduler.
class NotificationController {
public:
    // The setting that turns reminders off: 1 = off; 0 or absent = on.
    static constexpr std::string_view kRemindersKey = "Reminders";

    // Schedules message id (0..7) to show timeDelay hours from now.
    static void SendMessage(int id, int timeDelay);
    // Cancels every pending reminder of the app.
    static void CancelAll();
    static bool RemindersOn();
};

}  // namespace plinkora
