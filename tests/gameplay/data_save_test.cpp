/*
 * Checks how a best score and a current score go into a small JSON file and come back: the exact
 * text that is saved, what whole or damaged text reads as, and which failures are thrown. Each
 * test works in its own temporary folder, and raw reads and writes of the score file let it check
 * saving and loading apart from each other. A log sink counts warnings, which tells a member that
 * reads 0 because it is damaged from one that is merely absent.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <string>
#include <vector>

#include "gameplay/DataSave.h"
#include "platform/system/Log.h"

namespace plinkora {
namespace {

namespace fs = std::filesystem;

class DataSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("plinkora-datasave-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name repeats between runs with the same seed, so what an interrupted run left behind
        // has to go before the test starts.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "score.json").string();
        sink = platform::Log::AddSink([this](platform::LogLevel level, std::string_view) {
            warnings += level == platform::LogLevel::Warning;
        });
    }
    void TearDown() override {
        // The sink's lambda holds a pointer to this fixture and must not outlive it.
        platform::Log::RemoveSink(sink);
        fs::remove_all(dir);
    }

    // The temporary stream dies at the end of the statement, so the text is flushed and the file
    // closed before a load follows.
    void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string Read() const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
    std::string path;
    int sink = 0;
    int warnings = 0;
};

TEST_F(DataSaveTest, NoFileReadsAsANewRecord) {
    EXPECT_EQ(DataSave::LoadScore(path), (DataSave::GameScore{0, 0}));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(DataSaveTest, SaveWritesTheCompactObjectAndLoadReadsItBack) {
    DataSave::SaveObject(path, {1234, -7});
    EXPECT_EQ(Read(), R"({"BestScore":1234,"NowScore":-7})");
    EXPECT_EQ(DataSave::LoadScore(path), (DataSave::GameScore{1234, -7}));

    // A shorter record replaces the whole content.
    DataSave::SaveObject(path, {5, 0});
    EXPECT_EQ(Read(), R"({"BestScore":5,"NowScore":0})");
}

TEST_F(DataSaveTest, ReadsWhatAFileHolds) {
    struct Case {
        const char* text;
        DataSave::GameScore expected;
        int warnings;
    };
    // 4294967296 is 2^32, which cut to 32 bits would read 0 as well, so only the expected warning
    // shows that it was rejected. -2147483648 is the lowest 32-bit int and has to pass unchanged.
    const std::vector<Case> cases{
        {R"({"BestScore":12,"NowScore":3})", {12, 3}, 0},
        {R"({ "NowScore" : 3 , "BestScore" : 12 })", {12, 3}, 0},
        {R"({"BestScore":12})", {12, 0}, 0},
        {R"({})", {0, 0}, 0},
        {R"({"BestScore":8,"NowScore":2,"Player":"ana","Level":[1,2]})", {8, 2}, 0},
        // Damaged members read 0; the other member is kept.
        {R"({"BestScore":"12","NowScore":3})", {0, 3}, 1},
        {R"({"BestScore":1.5,"NowScore":3})", {0, 3}, 1},
        {R"({"BestScore":4294967296,"NowScore":-2147483648})", {0, -2147483648}, 1},
        {R"({"BestScore":null,"NowScore":true})", {0, 0}, 2},
        // Damaged files read as a new record.
        {"", {0, 0}, 1},
        {"{\"BestScore\":12", {0, 0}, 1},
        {"[12,3]", {0, 0}, 1},
        {"12", {0, 0}, 1},
        {"\xff\xfe{}", {0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write(c.text);
        // The sink adds to one running total, so it is reset for each case.
        warnings = 0;
        EXPECT_EQ(DataSave::LoadScore(path), c.expected);
        EXPECT_EQ(warnings, c.warnings);
    }
}

TEST_F(DataSaveTest, FileSystemErrorsReachTheCaller) {
    const std::string missingFolder = (dir / "absent" / "score.json").string();
    EXPECT_THROW(DataSave::SaveObject(missingFolder, {1, 2}), std::ios_base::failure);
    EXPECT_THROW(DataSave::LoadScore(dir.string()), std::ios_base::failure);
}

// A link, pipe or oversized file in the score file's place is neither read nor written
// through: the error reaches the caller at once and whatever is there stays as it was.
TEST_F(DataSaveTest, OnlyARegularFileIsReadOrWritten) {
    const fs::path elsewhere = dir / "elsewhere.json";
    std::ofstream(elsewhere) << R"({"BestScore":7,"NowScore":7})";
    fs::create_symlink(elsewhere, path);
    EXPECT_THROW(DataSave::LoadScore(path), std::ios_base::failure);
    EXPECT_THROW(DataSave::SaveObject(path, {1, 2}), std::ios_base::failure);
    EXPECT_TRUE(fs::is_symlink(path));
    std::ifstream in(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              R"({"BestScore":7,"NowScore":7})");

    // This removes the link itself and leaves its target alone. Opening a pipe that has no peer
    // normally blocks, so an ordinary open would hang below instead of throwing.
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_THROW(DataSave::LoadScore(path), std::ios_base::failure);
    EXPECT_THROW(DataSave::SaveObject(path, {1, 2}), std::ios_base::failure);
    EXPECT_TRUE(fs::is_fifo(path));

    fs::remove(path);
    // Spaces within the limit would be damaged text and read as a new record, so the throw shows
    // that the size alone decides.
    Write(std::string(DataSave::kMaxBytes + 1, ' '));
    EXPECT_THROW(DataSave::LoadScore(path), std::ios_base::failure);
}

}  // namespace
}  // namespace plinkora
