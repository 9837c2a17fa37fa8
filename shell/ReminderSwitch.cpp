/*
 * Keeps no copy of the setting: Start and each press go through ShowState, which asks
 * NotificationController again, so the icon follows what the controller reports.
 */
#include "shell/ReminderSwitch.h"

#include "platform/scene/CloneMap.h"
#include "services/NotificationController.h"

namespace plinkora {

void ReminderSwitch::Start() {
    ShowState();
}

bool ReminderSwitch::RemindersOn() {
    return NotificationController::RemindersOn();
}

void ReminderSwitch::OnButtonReminders() {
    NotificationController::SetRemindersOn(!RemindersOn());
    ShowState();
}

void ReminderSwitch::ShowState() {
    if (icon) icon->sprite = RemindersOn() ? onSprite : offSprite;
}

void ReminderSwitch::RemapReferences(const platform::CloneMap& map) {
    map.Remap(icon);
}

}  // namespace plinkora
