/*
 * Checks how BoardSizeChoice keeps the chosen board size in a small file: what Read accepts, what
 * Write leaves in the folder and how a failed Write is reported. Read gives the same empty
 * optional for a missing file and a bad one, so the fixture collects log lines to tell them apart.
 * Contents that Write would not produce are put in place by WriteFile.
 */
#include "app/BoardSizeChoice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/Log.h"

namespace {

namespace fs = std::filesystem;
using plinkora::BoardSizeChoice;

class BoardSizeChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("plinkora-board-size-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        sink_ = platform::Log::AddSink(
            [this](platform::LogLevel, std::string_view line) { log_.emplace_back(line); });
    }
    void TearDown() override {
        // The sink captures this, so it must go before the fixture does, or a later log line would
        // write into a dead log_.
        platform::Log::RemoveSink(sink_);
        fs::remove_all(dir_);
    }
    void WriteFile(const std::string& text) const {
        // The temporary stream closes at the end of the statement, so Read finds the whole text on
        // disk.
        std::ofstream(dir_ / BoardSizeChoice::kFileName, std::ios::binary) << text;
    }

    fs::path dir_;
    std::vector<std::string> log_;
    int sink_ = 0;
};

TEST_F(BoardSizeChoiceTest, ReadsEightOrTenAndAnythingElseAsNoChoiceInOneLine) {
    struct Case {
        const char* text;
        std::optional<int> size;
        bool warned;
    };
    // One line ending, or none, may follow the number; "08" is refused although it equals 8. An
    // empty file warns, unlike a missing one.
    const Case cases[] = {
        {"8\n", 8, false},   {"10\n", 10, false},    {"10", 10, false},  {"8\r\n", 8, false},
        {"", {}, true},      {"12\n", {}, true},     {"08\n", {}, true}, {"8 8\n", {}, true},
        {"ten\n", {}, true}, {"\x1b[2J8", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log_.clear();
        WriteFile(c.text);
        EXPECT_EQ(BoardSizeChoice::Read(dir_), c.size);
        EXPECT_EQ(log_.size(), c.warned ? 1u : 0u);
        // The warning quotes the file on one line, control characters and all.
        for (const std::string& line : log_)
            EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    }
}

TEST_F(BoardSizeChoiceTest, NoFileIsNoChoiceWithoutAWord) {
    EXPECT_EQ(BoardSizeChoice::Read(dir_), std::nullopt);
    EXPECT_EQ(BoardSizeChoice::Read(dir_ / "missing"), std::nullopt);
    EXPECT_TRUE(log_.empty());
}

TEST_F(BoardSizeChoiceTest, AWrittenChoiceReadsBackAndReplacesTheLast) {
    const fs::path folder = dir_ / "config" / "plinkora";
    // Neither config nor plinkora exists yet, so Write has to create both levels.
    ASSERT_TRUE(BoardSizeChoice::Write(folder, 8));
    EXPECT_EQ(BoardSizeChoice::Read(folder), 8);
    ASSERT_TRUE(BoardSizeChoice::Write(folder, 10));
    EXPECT_EQ(BoardSizeChoice::Read(folder), 10);
    // Nothing is left beside it.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(BoardSizeChoiceTest, AFolderThatCannotBeMadeKeepsTheChoiceBefore) {
    ASSERT_TRUE(BoardSizeChoice::Write(dir_, 8));
    // A file where the folder would go: not even root makes a folder through it.
    std::ofstream(dir_ / "plain") << "x";
    EXPECT_FALSE(BoardSizeChoice::Write(dir_ / "plain" / "config", 10));
    EXPECT_FALSE(log_.empty());
    EXPECT_EQ(BoardSizeChoice::Read(dir_), 8);
}

}  // namespace
