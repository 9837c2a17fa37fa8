/*
 * Prints two reminders into a string and compares the whole text, which fixes the UTC time format,
 * the tab between fields and the escaping.
 */
#include "app/NotificationsCommand.h"

#include <gtest/gtest.h>

#include <sstream>

namespace plinkora {
namespace {

TEST(NotificationsCommand, OneEscapedLinePerReminder) {
    platform::Reminder first;
    first.due = 1'766'620'800;  // 2025-12-25 00:00:00 UTC
    first.title = "Plinkora";
    first.message = "Hello my dear \xE2\x9D\xA4. \nLet's play Plinkora now!";
    platform::Reminder second;
    // 951,782,400 is midnight of a leap day; adding 86,399 s gives 23:59:59, one second before
    // March.
    second.due = 951'782'400 + 86399;  // the last second of 2000-02-29
    second.title = "Tab\there";
    second.message = "back\\slash";
    std::ostringstream out;
    NotificationsCommand::Print({first, second}, out);
    // Tabs, line breaks and backslashes inside a text are escaped, so a raw tab separates fields
    // and a raw line break ends a reminder; the UTF-8 heart passes unchanged.
    EXPECT_EQ(out.str(),
              "2025-12-25T00:00:00Z\tPlinkora\tHello my dear \xE2\x9D\xA4. \\nLet's play "
              "Plinkora now!\n"
              "2000-02-29T23:59:59Z\tTab\\there\tback\\\\slash\n");
}

}  // namespace
}  // namespace plinkora
