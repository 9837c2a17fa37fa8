#pragma once

#include <string_view>

namespace plinkora {

// Schedules the reminder notifications through the platform's scheduler.
class NotificationController {
public:
    // The reminders setting: 0 = on; 1, absent or anything else = off, so a desktop player
    // gets none until switching them on. Read and written here only (the settings panel's
    // switch and start-up go through RemindersOn).
    static constexpr std::string_view kRemindersKey = "Reminders";
    // Where the settings panel's switch once wrote instead (1 off, 0 on); a choice recorded
    // there is taken over.
    static constexpr std::string_view kOldSwitchKey = "NOTIFICATIONS_OFF";

    // Schedules message id (0..7) to show timeDelay hours from now.
    static void SendMessage(int id, int timeDelay);
    // Cancels every pending reminder of the app.
    static void CancelAll();
    static bool RemindersOn();
    // Turning reminders off cancels those pending at once; turning them on schedules them
    // as a start does.
    static void SetRemindersOn(bool on);
    // What every start does: cancels every pending reminder, then, when reminders are on,
    // schedules three, 24, 72 and 84 hours ahead, each with a message drawn at random.
    static void Reschedule();

private:
    static void TakeOverOldSwitch();
};

}  // namespace plinkora
