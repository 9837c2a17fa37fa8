/*
 * Writes through the static Log into a file in a temporary folder, then reads the file back and
 * compares the text. Log settings outlast a single test, so the fixture's destructor puts back the
 * ones that tests change, except the stderr level, which the rotation test restores itself.
 */
#include "platform/system/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

// The log file: its rotation by size, its levels and that every line stays one line.
namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::LogLevel;
using plinkora_test::LinesOf;
using plinkora_test::ReadFile;
using plinkora_test::TempDir;
using plinkora_test::WriteFile;

class LogFile : public ::testing::Test {
protected:
    // The body runs before dir_ is destroyed, so the log file is closed while its folder is still
    // held.
    ~LogFile() override {
        Log::CloseFile();
        Log::SetFileLevel(LogLevel::Warning);
        Log::HideHomeFolder("");
    }
    std::string Path() const { return (dir_ / "plinkora.log").string(); }
    std::string Read(int n = 0) const {
        return ReadFile(n == 0 ? Path() : Path() + "." + std::to_string(n));
    }

    TempDir dir_;
};

TEST_F(LogFile, RotatesBySizeWhileWrittenAndKeepsTheLastFive) {
    // Keeps the 300 warnings below off stderr.
    Log::SetStderrLevel(LogLevel::Error);
    constexpr std::uintmax_t kLimit = 300;
    ASSERT_TRUE(Log::OpenFile(Path(), "plinkora test", kLimit, 5));
    // Three-digit numbers give every line the same 19 bytes. With the 21-byte header 14 lines fit
    // (21 + 14 * 19 = 287), so 300 lines need far more than six files and the oldest are dropped.
    for (int i = 100; i < 400; ++i)
        Log::Warning("line " + std::to_string(i));
    Log::SetStderrLevel(LogLevel::Warning);

    EXPECT_FALSE(fs::exists(Path() + ".6"));
    // Oldest first: .5 .. .1, then the current file; each begins with the header and holds
    // a run of lines that goes on where the older file stopped.
    int next = -1;
    for (int n = 5; n >= 0; --n) {
        SCOPED_TRACE(n);
        const std::string text = Read(n);
        ASSERT_FALSE(text.empty());
        EXPECT_LE(text.size(), kLimit);
        const std::vector<std::string> lines = LinesOf(text);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "[info] plinkora test");
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const int number = std::stoi(lines[i].substr(std::string("[warning] line ").size()));
            // The first number found is accepted as it is, since the lines before it were rotated
            // away.
            if (next >= 0) {
                EXPECT_EQ(number, next);
            }
            next = number + 1;
        }
    }
    EXPECT_EQ(next, 400);
}

TEST_F(LogFile, AFileAlreadyFullIsMovedAsideOnOpening) {
    WriteFile(Path(), std::string(400, 'x') + "\n");
    WriteFile(Path() + ".1", "older\n");
    // The 401 bytes exceed the limit of 300, so the file becomes .1 and the old .1 becomes .2. The
    // empty title adds no header line.
    ASSERT_TRUE(Log::OpenFile(Path(), "", 300, 5));
    Log::Error("fresh");
    EXPECT_EQ(Read(), "[error] fresh\n");
    EXPECT_EQ(Read(1).size(), 401u);
    EXPECT_EQ(Read(2), "older\n");
}

TEST_F(LogFile, InfoLinesOnlyWhenAskedForAndSinksHearEverything) {
    int heard = 0;
    const int sink = Log::AddSink([&](LogLevel, std::string_view) { ++heard; });
    ASSERT_TRUE(Log::OpenFile(Path()));
    Log::Info("Drop");
    Log::Warning("kept");
    Log::SetFileLevel(LogLevel::Info);
    Log::Info("Win Row: 3");
    Log::SetFileLevel(LogLevel::Error);
    Log::Warning("dropped");
    Log::RemoveSink(sink);
    EXPECT_EQ(Read(), "[warning] kept\n[info] Win Row: 3\n");
    // All four messages reach the sink, including the two that the file level held back.
    EXPECT_EQ(heard, 4);
}

TEST_F(LogFile, EveryLineStaysOneLineAndHidesTheHomeFolder) {
    ASSERT_TRUE(Log::OpenFile(Path()));
    Log::HideHomeFolder("/home/ada/");
    // Continuation lines are indented, so text after a line break cannot pass for an entry of its
    // own. Control characters turn into "?", and the home folder matches only as a whole path
    // part, which leaves /home/adam alone.
    const std::pair<const char*, const char*> cases[] = {
        {"board:\n##..\n[error] forged", "[warning] board:\n    ##..\n    [error] forged\n"},
        {"a\rb\x1b[2J\tc\x7f", "[warning] a?b?[2J?c?\n"},
        {"/home/ada/x, /home/adam/y, /home/ada", "[warning] ~/x, /home/adam/y, ~\n"},
    };
    std::string expected;
    for (const auto& [line, written] : cases) {
        Log::Warning(line);
        expected += written;
    }
    EXPECT_EQ(Read(), expected);
}

}  // namespace
