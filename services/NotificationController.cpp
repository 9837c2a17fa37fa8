#include "services/NotificationController.h"

#include <limits>

#include "platform/net/ReminderScheduler.h"
#include "platform/prefs/Prefs.h"
#include "platform/system/Bound.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "services/MessageManager.h"

namespace plinkora {
namespace {

constexpr double kSecondsPerHour = 3600.0;
constexpr int kReminderHours[] = {24, 72, 84};

}  // namespace

void NotificationController::SendMessage(int id, int timeDelay) {
    platform::ReminderScheduler* scheduler = platform::Bound<platform::ReminderScheduler>();
    const auto& texts = MessageManager::message();
    if (!scheduler || id < 0 || id >= static_cast<int>(texts.size())) return;
    platform::Reminder params;
    params.identifier =
        platform::Random::Effects().Range(0, std::numeric_limits<std::int32_t>::max());
    params.title = "Plinkora";
    params.message = MessageManager::Translated(static_cast<std::size_t>(id));
    params.ticker = "Ticker";
    params.sound = true;
    params.vibrate = true;
    params.lights = true;
    params.smallIcon = "star";
    params.smallIconColor = {0.0f, 0.5f, 0.0f, 1.0f};
    params.largeIcon = "app_icon";
    scheduler->Schedule(std::move(params), timeDelay * kSecondsPerHour);
}

void NotificationController::CancelAll() {
    if (platform::ReminderScheduler* scheduler = platform::Bound<platform::ReminderScheduler>()) {
        scheduler->CancelAll();
    }
}

bool NotificationController::RemindersOn() {
    TakeOverOldSwitch();
    return platform::Prefs::GetInt(kRemindersKey, 1) == 0;
}

void NotificationController::SetRemindersOn(bool on) {
    TakeOverOldSwitch();
    platform::Prefs::SetInt(kRemindersKey, on ? 0 : 1);
    Reschedule();
}

void NotificationController::Reschedule() {
    CancelAll();
    if (!RemindersOn()) {
        platform::Log::Info("reminders are turned off");
        return;
    }
    const int count = static_cast<int>(MessageManager::message().size());
    for (const int hours : kReminderHours)
        SendMessage(platform::Random::Effects().Range(0, count), hours);
}

// The other key held only what a player's presses of the switch left it showing: 1 off, 0
// on. That choice stands, unless the setting itself was written since; anything else there
// chose nothing, and reminders stay off.
void NotificationController::TakeOverOldSwitch() {
    if (!platform::Prefs::HasKey(kOldSwitchKey)) return;
    const int old = platform::Prefs::GetInt(kOldSwitchKey);
    if (!platform::Prefs::HasKey(kRemindersKey) && (old == 0 || old == 1))
        platform::Prefs::SetInt(kRemindersKey, old);
    platform::Prefs::DeleteKey(kOldSwitchKey);
}

}  // namespace plinkora
