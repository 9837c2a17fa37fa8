/*
 * Checks reminders at three levels: the list kept in a JSON file, the systemd back end that turns
 * reminders into timer units, and the runner for child processes. The fixture makes schedulers
 * that share one file and one settable clock, so state passes between them only through the disk.
 * Failing writes are provoked in a child process whose exit status carries back the number of
 * logged lines. The systemd back end is checked first as a plain argument vector, then by running
 * fake programs placed first on PATH and reading the calls they recorded.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/desktop/Subprocess.h"
#include "platform/desktop/SystemdReminderScheduler.h"
#include "platform/net/FileReminderScheduler.h"
#include "platform/system/Log.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class FileReminderSchedulerTest : public ::testing::Test {
protected:
    // Each call makes a new scheduler on the same path. The clock lambda reads now_ whenever it is
    // asked, so a later change to now_ moves time for schedulers that already exist.
    FileReminderScheduler Scheduler() {
        return FileReminderScheduler(
            dir_ / "data" / FileReminderScheduler::kFileName, [this] { return now_; }, true);
    }
    static Reminder Named(int id, std::string message) {
        Reminder r;
        r.identifier = id;
        r.title = "Plinkora";
        r.message = std::move(message);
        return r;
    }

    // Built anew for each test along with the fixture, so no list carries over from one test to
    // the next.
    plinkora_test::TempDir dir_;
    std::int64_t now_ = 1'800'000'000;
};

TEST_F(FileReminderSchedulerTest, OneListSharedByEveryScheduler) {
    {
        FileReminderScheduler first = Scheduler();
        first.Schedule(Named(1, "in a day"), 24 * 3600.0);
        first.Schedule(Named(2, "in an hour"), 3600.0);
    }
    // The first scheduler is gone by now, so its two reminders can reach this one only through the
    // file.
    FileReminderScheduler second = Scheduler();
    second.Schedule(Named(3, "in two hours"), 7200.0);
    const auto pending = second.Pending();
    ASSERT_EQ(pending.size(), 3u);
    // Pending() is ordered by due time, not by the order of scheduling: 3600, 7200, then 86400
    // seconds from now_.
    EXPECT_EQ(pending[0].message, "in an hour");
    EXPECT_EQ(pending[0].due, now_ + 3600);
    EXPECT_EQ(pending[1].identifier, 3);
    EXPECT_EQ(pending[2].due, now_ + 24 * 3600);

    // Time now stands exactly at reminder 3's due moment. Due at now counts as passed, so only the
    // one a day ahead is pending, while All() keeps the passed ones until CancelAll().
    now_ += 7200;
    EXPECT_EQ(second.Pending().size(), 1u);
    EXPECT_EQ(second.All().size(), 3u);
    second.CancelAll();
    EXPECT_TRUE(Scheduler().All().empty());
}

TEST_F(FileReminderSchedulerTest, ADamagedListReadsAsEmptyAndIsReplacedWhole) {
    fs::create_directories(dir_.path() / "data");
    const fs::path file = dir_.path() / "data" / FileReminderScheduler::kFileName;
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a scheduler reads it. The first entry has no message and is dropped alone; the second
    // survives.
    std::ofstream(file) << R"([{"due": 5, "title": "t"}, {"due": 1900000000, "title": "ok",)"
                           R"( "message": "kept"}])";
    FileReminderScheduler scheduler = Scheduler();
    ASSERT_EQ(scheduler.All().size(), 1u);
    EXPECT_EQ(scheduler.All()[0].message, "kept");
    // Cut off in the middle of an entry, the text is no JSON at all. The same scheduler must
    // notice, so All() has to read the file again rather than answer from memory.
    std::ofstream(file) << "[{\"due\":";
    EXPECT_TRUE(scheduler.All().empty());
    scheduler.Schedule(Named(4, "fresh"), 60.0);
    EXPECT_EQ(scheduler.All().size(), 1u);
    // No neighbour with the suffix .new may remain once the list has been replaced.
    EXPECT_FALSE(fs::exists(file.string() + ".new"));
}

// Optional members of the wrong type are read as absent; the reminder is kept.
TEST_F(FileReminderSchedulerTest, OptionalMembersOfAnotherTypeLoseNothing) {
    fs::create_directories(dir_.path() / "data");
    std::ofstream(dir_.path() / "data" / FileReminderScheduler::kFileName)
        << R"([{"due": 1900000000, "title": "t", "message": "m", "identifier": "x", "icon": 5}])";
    const std::vector<Reminder> all = Scheduler().All();
    ASSERT_EQ(all.size(), 1u);
    // A wrong type gives the member its empty value, here 0 for the text "x", instead of dropping
    // the entry as a missing message does.
    EXPECT_EQ(all[0].identifier, 0);
    EXPECT_EQ(all[0].smallIcon, "");
    EXPECT_EQ(all[0].message, "m");
}

// The lines a start's four writes (a cancel and three reminders) log, in a child process
// with the given rules; its exit status is their number.
int LoggedLinesOfAStart(const fs::path& file, const plinkora_test::ChildRules& rules) {
    return plinkora_test::InChild(rules, [&] {
        int lines = 0;
        Log::SetStderrLevel(LogLevel::Error);
        // The comparison adds 1 for a line at Warning or above and 0 for a lesser one. The sink is
        // added inside the child, so the test process keeps its own logging unchanged.
        Log::AddSink(
            [&](LogLevel level, std::string_view) { lines += level >= LogLevel::Warning; });
        FileReminderScheduler scheduler(file, {}, true);
        scheduler.CancelAll();
        for (int i = 0; i < 3; ++i)
            scheduler.Schedule(Reminder{.identifier = i, .title = "t", .message = "m"}, 60.0);
        // Handed back as an exit status, which holds only 0 to 255; a handful of lines fits.
        return lines;
    });
}

// A disk that is full and a path that is not the list's own file are each told once, and
// neither leaves a stray file or a changed list behind.
TEST_F(FileReminderSchedulerTest, AListThatCannotBeWrittenIsToldOnceAndLeftAsItWas) {
    const fs::path data = dir_.path() / "data";
    const fs::path file = data / FileReminderScheduler::kFileName;
    fs::create_directories(data);
    std::ofstream(file) << R"([{"due": 1900000000, "title": "t", "message": "kept"}])";
    const std::string before = plinkora_test::ReadFile(file);
    // Every write past one byte fails, as on a full disk.
    EXPECT_EQ(LoggedLinesOfAStart(file, {.fileLimit = 1}), 1);
    EXPECT_EQ(plinkora_test::ReadFile(file), before);

    fs::remove(file);
    std::ofstream(dir_.path() / "elsewhere") << "someone else's";
    // The list's name now leads to another file. Writing through the link would overwrite that
    // file, and replacing the link would lose it, so both are checked afterwards.
    fs::create_symlink(dir_.path() / "elsewhere", file);
    EXPECT_EQ(LoggedLinesOfAStart(file, {}), 1);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(plinkora_test::ReadFile(dir_.path() / "elsewhere"), "someone else's");
    FileReminderScheduler scheduler(file, {}, true);
    EXPECT_TRUE(scheduler.All().empty());
    // Tells a list that could not be read from one that is merely empty, since All() gives no
    // entries for either.
    EXPECT_TRUE(scheduler.unreadable());

    fs::remove(file);
    // A plain open of a pipe waits for the other end, so a scheduler that opened it without care
    // would hang here.
    plinkora_test::MakeFifo(file);
    EXPECT_EQ(LoggedLinesOfAStart(file, {}), 1);
    EXPECT_TRUE(fs::is_fifo(file));

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data))
        names.push_back(entry.path().filename().string());
    // Exactly one name may be left after the three rounds, so a temporary file forgotten by any of
    // them shows up.
    EXPECT_EQ(names, std::vector<std::string>{FileReminderScheduler::kFileName});
}

// Whatever the texts hold, they stay single words of the command after the end of options.
// The notice names the game and its desktop entry, and shows one icon: the game's own for
// its icon resource, else the desktop's star for the built-in one.
TEST(SystemdReminderScheduler, ScheduleCommandIsAnArgumentVector) {
    struct Case {
        const char* smallIcon;
        const char* largeIcon;
        const char* icon;  // nullptr: no icon option
    };
    // The large icon decides when it is set, whatever the small one is; the small one counts only
    // when the large one is empty.
    const Case cases[] = {
        {"star", "app_icon", "--icon=org.plinkora.Plinkora"},
        {"", "app_icon", "--icon=org.plinkora.Plinkora"},
        {"star", "", "--icon=starred"},
        {"", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.smallIcon) + "/" + c.largeIcon);
        Reminder r;
        r.identifier = 77;
        // Title and message are chosen to do harm if misread: one looks like an option, the other
        // holds shell syntax, a newline and a tab.
        r.title = "--help";
        r.message = "Hello $(rm -rf ~); `x`\n\tthere";
        r.smallIcon = c.smallIcon;
        r.largeIcon = c.largeIcon;
        // The first "--" ends the options of systemd-run, the second those of notify-send. The
        // icon option has to go before the second one, or it would be taken as text.
        std::vector<std::string> expected = {"systemd-run",
                                             "--user",
                                             "--quiet",
                                             "--collect",
                                             "--unit=plinkora-reminder-77",
                                             "--on-active=86400s",
                                             "--timer-property=AccuracySec=1s",
                                             "--",
                                             "notify-send",
                                             "--app-name=Plinkora",
                                             "--hint=string:desktop-entry:org.plinkora.Plinkora"};
        if (c.icon) expected.push_back(c.icon);
        expected.insert(expected.end(), {"--", "--help", "Hello $(rm -rf ~); `x`\n\tthere"});
        EXPECT_EQ(SystemdReminderScheduler::ScheduleCommand(r, 86400.0), expected);
    }
}

// The desktop back end against stand-in programs on PATH that write down how they were
// called: one systemd-run per reminder, and cancelling stops exactly those timer units.
TEST(SystemdReminderScheduler, SchedulesAndCancelsByUnitName) {
    const plinkora_test::TempDir dir;
    const fs::path calls = dir / "calls.txt";
    for (const char* program : {"systemd-run", "systemctl", "notify-send"}) {
        const fs::path script = dir / program;
        // Each fake appends its own name and its arguments in brackets as one line, so "a b" shows
        // up as [a b] and a wrongly split argument would be visible. It ends with an echo that
        // succeeds, and so reports status 0.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$(basename \"$0\")\" >> '"
                              << calls.string()
                              << "'\nfor a in \"$@\"; do printf ' [%s]' \"$a\" >> '"
                              << calls.string() << "'; done\necho >> '" << calls.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    // Copied into a string before setenv, which may invalidate the pointer that getenv returned.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Put in front, so the fakes hide the real programs while the scripts still find basename
    // further along.
    setenv("PATH", (dir.path().string() + ":" + path).c_str(), 1);
    // Runs the three probes that make up the first three recorded lines, so it must come before
    // Schedule().
    const bool available = SystemdReminderScheduler::Available();
    FileReminderScheduler list(
        dir / "reminders.json", [] { return std::int64_t{1000}; }, true);
    SystemdReminderScheduler scheduler(list);
    Reminder r;
    r.identifier = 5;
    r.title = "Plinkora";
    r.message = "a b";
    scheduler.Schedule(r, 3600.0);
    scheduler.CancelAll();
    setenv("PATH", path.c_str(), 1);

    EXPECT_TRUE(available);
    EXPECT_TRUE(list.All().empty());
    std::ifstream in(calls);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The whole record is compared, so an extra, missing or reordered call fails. The unit is
    // created as plinkora-reminder-5 and stopped under the same name with .timer added.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "systemctl [--user] [show-environment]",
                         "notify-send [--version]",
                         "systemd-run [--version]",
                         "systemd-run [--user] [--quiet] [--collect] [--unit=plinkora-reminder-5] "
                         "[--on-active=3600s] [--timer-property=AccuracySec=1s] [--] "
                         "[notify-send] [--app-name=Plinkora] "
                         "[--hint=string:desktop-entry:org.plinkora.Plinkora] [--] [Plinkora] "
                         "[a b]",
                         "systemctl [--user] [stop] [--] [plinkora-reminder-5.timer]",
                     }));
}

TEST(Subprocess, ExitStatusesAndBounds) {
    EXPECT_EQ(Subprocess::Run({"true"}, 5000), 0);
    EXPECT_EQ(Subprocess::Run({"false"}, 5000), 1);
    EXPECT_EQ(Subprocess::Run({"sh", "-c", "exit 3"}, 5000), 3);
    // A program that cannot be started gives no status at all, so it cannot be confused with one
    // that ran and failed. Running past the time limit and an empty command give the same answer.
    EXPECT_EQ(Subprocess::Run({"plinkora-no-such-program"}, 5000), std::nullopt);
    EXPECT_EQ(Subprocess::Run({"sleep", "10"}, 50), std::nullopt);
    EXPECT_EQ(Subprocess::Run({}, 50), std::nullopt);
}

}  // namespace
}  // namespace platform
