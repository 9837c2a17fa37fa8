/*
 * Turns pending reminders into tab-separated lines. Print calls Line for each, and Line escapes
 * the texts so that a tab or line break inside them cannot pass for a separator.
 */
#include "app/NotificationsCommand.h"

#include <ctime>
#include <ostream>

#include "app/PrefsCommand.h"

namespace plinkora {

std::string NotificationsCommand::IsoUtc(std::int64_t secondsSinceEpoch) {
    const std::time_t when = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm utc{};
    gmtime_r(&when, &utc);
    // The result takes 20 characters and a terminator: 0 gives 1970-01-01T00:00:00Z.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string NotificationsCommand::Line(const platform::Reminder& reminder) {
    return IsoUtc(reminder.due) + "\t" + PrefsCommand::Escape(reminder.title) + "\t" +
           PrefsCommand::Escape(reminder.message);
}

void NotificationsCommand::Print(const std::vector<platform::Reminder>& pending,
                                 std::ostream& out) {
    for (const platform::Reminder& reminder : pending)
        out << Line(reminder) << "\n";
}

}  // namespace plinkora
