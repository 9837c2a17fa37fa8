#pragma once

#include "platform/web/WebReminderScheduler.h"

namespace platform {

// The browser's notifications, where the player has allowed this page to show them.
class JsNotifier final : public WebReminderScheduler::Notifier {
public:
    bool Allowed() override;
    void ShowAfter(int identifier, double delaySeconds, const std::string& title,
                   const std::string& message) override;
    void CancelAll() override;
};

}  // namespace platform
