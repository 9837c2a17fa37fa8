/*
 * Checks how AnalyticsLog writes events to disk: one JSON object per line, a size cap with one
 * older file beside the current one, and a refusal to write to a path that is no regular file. The
 * clock is passed in, so the written time can be compared exactly.
 */
#include "platform/net/AnalyticsLog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const fs::path& file) {
    return plinkora_test::LinesOf(plinkora_test::ReadFile(file));
}

TEST(AnalyticsLog, OneJsonLinePerEventWithinTheCap) {
    const plinkora_test::TempDir dir;
    const fs::path file = dir.path() / "data" / AnalyticsLog::kFileName;
    AnalyticsLog log(file, 300, [] { return std::int64_t{1'766'620'800}; });
    log.LogEvent("SHOW_Stackora", {{"slot", 1}});
    // The line break and quotes in the name must be escaped; written raw, the break would split
    // this event and ReadLines would return three lines.
    log.LogEvent("CLICK_Stackora\n\"quoted\"");
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              R"({"event":"SHOW_Stackora","params":{"slot":1},"time":"2025-12-25T00:00:00Z"})");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "CLICK_Stackora\n\"quoted\"");

    // Ten more events do not fit in 300 bytes, so older lines move to the file ending in ".1".
    // Both files keep to the cap, and the newest event is in the current one.
    for (int i = 0; i < 10; ++i)
        log.LogEvent("SHOW_" + std::to_string(i));
    EXPECT_LE(fs::file_size(file), 300u);
    EXPECT_LE(fs::file_size(file.string() + ".1"), 300u);
    EXPECT_EQ(nlohmann::json::parse(ReadLines(file).back())["event"], "SHOW_9");
}

// Events are appended only to a regular file: a pipe in its place would hold the main
// thread until a reader came, a link would put them elsewhere. Either is said once.
TEST(AnalyticsLog, APathThatIsNotARegularFileKeepsNoEventsAndWaitsForNothing) {
    const plinkora_test::TempDir dir;
    fs::create_directories(dir.path() / "data");
    const fs::path file = dir.path() / "data" / AnalyticsLog::kFileName;
    std::ofstream(dir.path() / "elsewhere") << "someone else's\n";
    plinkora_test::LogCapture captured;
    fs::create_symlink(dir.path() / "elsewhere", file);
    {
        AnalyticsLog log(file);
        for (int i = 0; i < 3; ++i)
            log.LogEvent("SHOW_A");
    }
    EXPECT_EQ(ReadLines(dir.path() / "elsewhere"), std::vector<std::string>{"someone else's"});
    fs::remove(file);
    // Opening a pipe for writing normally blocks until a reader opens it, and none does here, so a
    // log that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    {
        AnalyticsLog log(file);
        for (int i = 0; i < 3; ++i)
            log.LogEvent("SHOW_A");
    }
    EXPECT_TRUE(fs::is_fifo(file));
    // Two logs with three refused events each give two warnings: one per log, not one per event.
    EXPECT_EQ(captured.Count(LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace platform
