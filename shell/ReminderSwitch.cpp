/*
 * Toggles one stored number and redraws the icon from it, so the picture follows the store and no
 * second copy of the state is kept.
 */
#include "shell/ReminderSwitch.h"

#include "platform/CloneMap.h"
#include "platform/Prefs.h"

namespace plinkora {

void ReminderSwitch::Start() {
    ShowState();
}

bool ReminderSwitch::RemindersOn() {
    return platform::Prefs::GetInt(kKey) != 1;
}

void ReminderSwitch::OnButtonReminders() {
    // The stored value is inverted: if reminders are on now, 1 is written, which turns them off.
    platform::Prefs::SetInt(kKey, RemindersOn() ? 1 : 0);
    ShowState();
}

void ReminderSwitch::ShowState() {
    if (icon) icon->sprite = RemindersOn() ? onSprite : offSprite;
}

void ReminderSwitch::RemapReferences(const platform::CloneMap& map) {
    map.Remap(icon);
}

}  // namespace plinkora
