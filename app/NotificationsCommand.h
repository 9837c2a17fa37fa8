#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/net/ReminderScheduler.h"

namespace plinkora {

// `plinkora notifications`: the pending reminders, one line each: the due time in ISO 8601
// (UTC), a tab, the title, a tab, the message (tabs, line breaks and backslashes escaped).
class NotificationsCommand {
public:
    static std::string Line(const platform::Reminder& reminder);
    static std::string IsoUtc(std::int64_t secondsSinceEpoch);
    static void Print(const std::vector<platform::Reminder>& pending, std::ostream& out);
};

}  // namespace plinkora
