/*
 * Each reminder goes two ways: into the stored list, and to the browser's notifier where there is
 * one and the player allows it.
 */
#include "platform/web/WebReminderScheduler.h"

#include <utility>

namespace platform {

void WebReminderScheduler::CancelAll() {
    list_.CancelAll();
    if (notifier_) notifier_->CancelAll();
}

void WebReminderScheduler::Schedule(Reminder reminder, double delaySeconds) {
    if (notifier_ && notifier_->Allowed()) {
        notifier_->ShowAfter(reminder.identifier, delaySeconds, reminder.title, reminder.message);
    }
    // Moved last, since the notifier above still reads the reminder's texts.
    list_.Schedule(std::move(reminder), delaySeconds);
}

void WebReminderScheduler::Restore() {
    if (!notifier_ || !notifier_->Allowed()) return;
    const std::int64_t now = list_.Now();
    for (const Reminder& reminder : list_.Pending()) {
        // With due at 1000 and now at 940 the notification waits 60 seconds.
        notifier_->ShowAfter(reminder.identifier, static_cast<double>(reminder.due - now),
                             reminder.title, reminder.message);
    }
}

}  // namespace platform
