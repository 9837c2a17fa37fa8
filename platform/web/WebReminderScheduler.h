#pragma once

#include <string>

#include "platform/net/FileReminderScheduler.h"

namespace platform {

// Reminders in the browser: the list is kept in the page's storage (the file list, in the
// persistent data folder), and a reminder due while the page is open is shown as a browser
// notification, only where the player has allowed the page to show them. The browser cannot
// wake a closed page, so those due while it is closed are not shown.
class WebReminderScheduler final : public ReminderScheduler {
public:
    class Notifier {
    public:
        virtual ~Notifier() = default;
        // The player allows this page's notifications.
        virtual bool Allowed() = 0;
        virtual void ShowAfter(int identifier, double delaySeconds, const std::string& title,
                               const std::string& message) = 0;
        virtual void CancelAll() = 0;
    };

    // notifier may be null (nothing is ever shown).
    WebReminderScheduler(FileReminderScheduler& list, Notifier* notifier)
        : list_(list), notifier_(notifier) {}

    void CancelAll() override;
    void Schedule(Reminder reminder, double delaySeconds) override;
    std::vector<Reminder> Pending() const override { return list_.Pending(); }
    // The reminders an earlier visit left pending are shown when due during this one.
    void Restore();

private:
    FileReminderScheduler& list_;
    Notifier* notifier_;
};

}  // namespace platform
