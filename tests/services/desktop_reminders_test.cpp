// The reminders the settings switch asks for, as the desktop is told of them: through
// stand-in systemd-run, systemctl and notify-send on PATH that write down how they were
// called.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/SystemdReminderScheduler.h"
#include "platform/net/FileReminderScheduler.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/system/Bound.h"
#include "services/NotificationController.h"
#include "tests/support/TempDir.h"

namespace plinkora {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class DesktopReminders : public ::testing::Test {
protected:
    void SetUp() override {
        // One line per call; a line break inside an argument (the messages have some) is
        // written as '|'.
        for (const char* program : {"systemd-run", "systemctl", "notify-send"}) {
            const fs::path script = dir_ / program;
            std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$(basename \"$0\")\" >> '"
                                  << calls_.string()
                                  << "'\nfor a in \"$@\"; do printf ' [%s]' \"$(printf '%s' "
                                     "\"$a\" | tr '\\n' '|')\" >> '"
                                  << calls_.string() << "'; done\necho >> '" << calls_.string()
                                  << "'\n";
            fs::permissions(script, fs::perms::owner_all);
        }
        path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (dir_.path().string() + ":" + path_).c_str(), 1);
        bound_.emplace(&desktop_);
    }
    void TearDown() override {
        bound_.reset();
        setenv("PATH", path_.c_str(), 1);
    }
    // The calls so far, each "program [arg] [arg] ...", and forgets them.
    Lines Calls() {
        Lines lines;
        std::ifstream in(calls_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        fs::remove(calls_);
        return lines;
    }

    plinkora_test::TempDir dir_;
    fs::path calls_ = dir_ / "calls.txt";
    std::string path_;
    platform::PrefsScope prefs_;
    platform::FileReminderScheduler list_{dir_ / "reminders.json", {}, true};
    platform::SystemdReminderScheduler desktop_{list_};
    std::optional<platform::Binding<platform::ReminderScheduler>> bound_;
};

// Each notice names the game, carries its installed icon and points at its desktop entry,
// so the desktop shows and groups it as the game's own; switching off stops every timer.
TEST_F(DesktopReminders, SwitchedOnTheyShowAsTheGamesOwn) {
    NotificationController::SetRemindersOn(true);
    const Lines scheduled = Calls();
    ASSERT_EQ(scheduled.size(), 3u) << ::testing::PrintToString(scheduled);
    for (const std::string& call : scheduled) {
        SCOPED_TRACE(call);
        EXPECT_EQ(call.rfind("systemd-run ", 0), 0u);
        const std::size_t notify = call.find("[notify-send]");
        ASSERT_NE(notify, std::string::npos);
        const std::string options = call.substr(notify, call.find("[--]", notify) - notify);
        EXPECT_EQ(options,
                  "[notify-send] [--app-name=Plinkora] "
                  "[--hint=string:desktop-entry:org.plinkora.Plinkora] "
                  "[--icon=org.plinkora.Plinkora] ");
    }
    EXPECT_EQ(list_.Pending().size(), 3u);

    NotificationController::SetRemindersOn(false);
    const Lines stopped = Calls();
    ASSERT_EQ(stopped.size(), 3u);
    for (const std::string& call : stopped)
        EXPECT_EQ(call.rfind("systemctl [--user] [stop] [--] [plinkora-reminder-", 0), 0u) << call;
    EXPECT_TRUE(list_.Pending().empty());
}

// The names the notices use are those the package installs: the desktop entry's file and
// its icon.
TEST(DesktopIdentity, IsTheInstalledDesktopEntrys) {
    const char* source = std::getenv("PLINKORA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string entry = platform::SystemdReminderScheduler::kDesktopEntry;
    const fs::path file = fs::path(source) / "packaging" / (entry + ".desktop");
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    Lines lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("Icon=" + entry));
    EXPECT_TRUE(has(std::string("Name=") + platform::SystemdReminderScheduler::kAppName));
}

}  // namespace
}  // namespace plinkora
