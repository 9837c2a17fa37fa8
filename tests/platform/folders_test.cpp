/*
 * Checks where the game keeps its data, config, cache and state, and how those folders are made.
 * The places come either from environment variables, passed in as a lookup function so that the
 * real environment is neither read nor changed, or from one folder given by hand. Working out a
 * path is tested apart from making it: only the Create tests touch the disk, each inside a
 * temporary folder of its own.
 */
#include "platform/system/Folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::Folders;

// The lookup owns its map, so it outlives the argument. A variable that is not set gives nullopt
// and one set to nothing gives an empty string, which lets the cases below tell the two apart.
Folders::Environment From(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        auto it = vars.find(std::string(name));
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(Folders, FollowTheXdgConvention) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        const char* data;
        const char* config;
        const char* cache;
        const char* state;
    };
    const Case cases[] = {
        {"home only",
         {{"HOME", "/home/ada"}},
         "/home/ada/.local/share/plinkora",
         "/home/ada/.config/plinkora",
         "/home/ada/.cache/plinkora",
         "/home/ada/.local/state/plinkora"},
        {"every variable set",
         {{"HOME", "/home/ada"},
          {"XDG_DATA_HOME", "/d"},
          {"XDG_CONFIG_HOME", "/c"},
          {"XDG_CACHE_HOME", "/k"},
          {"XDG_STATE_HOME", "/s"}},
         "/d/plinkora",
         "/c/plinkora",
         "/k/plinkora",
         "/s/plinkora"},
        {"empty and relative variables are ignored",
         {{"HOME", "/home/ada"},
          {"XDG_DATA_HOME", ""},
          {"XDG_CONFIG_HOME", "relative/config"},
          {"XDG_CACHE_HOME", "./cache"},
          {"XDG_STATE_HOME", "/var/state"}},
         "/home/ada/.local/share/plinkora",
         "/home/ada/.config/plinkora",
         "/home/ada/.cache/plinkora",
         "/var/state/plinkora"},
    };
    // Each variable is judged alone: in the last case XDG_STATE_HOME is absolute and counts, while
    // its three neighbours fall back to their places under HOME.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Folders f = Folders::FromEnvironment(From(c.env));
        EXPECT_EQ(f.Data(), fs::path(c.data));
        EXPECT_EQ(f.Config(), fs::path(c.config));
        EXPECT_EQ(f.Cache(), fs::path(c.cache));
        EXPECT_EQ(f.State(), fs::path(c.state));
    }
}

// Neither value of HOME can be built on, and no XDG variable is set. Which folder is used instead
// is left open; it only has to be absolute and end in the game's name.
TEST(Folders, WithoutAUsableHomeStillGivesAbsoluteFolders) {
    for (const char* home : {"", "relative/home"}) {
        SCOPED_TRACE(home);
        const Folders f = Folders::FromEnvironment(From({{"HOME", home}}));
        EXPECT_TRUE(f.Data().is_absolute()) << f.Data();
        EXPECT_EQ(f.Data().filename(), "plinkora");
    }
}

TEST(Folders, DataDirPutsAllFourUnderOneFolder) {
    // The slash at the end makes no difference: "/tmp/run1/" gives "/tmp/run1/data", with no
    // doubled slash or empty part.
    const Folders f = Folders::Under("/tmp/run1/");
    EXPECT_EQ(f.Data(), fs::path("/tmp/run1/data"));
    EXPECT_EQ(f.Config(), fs::path("/tmp/run1/config"));
    EXPECT_EQ(f.Cache(), fs::path("/tmp/run1/cache"));
    EXPECT_EQ(f.State(), fs::path("/tmp/run1/state"));

    // A relative folder is resolved against the current one, so the result is a full path.
    const Folders relative = Folders::Under("some/where");
    EXPECT_EQ(relative.Data(), fs::current_path() / "some/where/data");
}

TEST(Folders, CreateMakesMissingParentsForTheOwnerOnly) {
    plinkora_test::TempDir dir;
    const fs::path target = dir / "a/b/plinkora";
    ASSERT_TRUE(Folders::Create(target));
    EXPECT_TRUE(fs::is_directory(target));
    // The parents made on the way must be as private as the last folder. The mask 0777 drops the
    // file type bits that st_mode also carries.
    for (const fs::path& made : {dir / "a", dir / "a/b", target}) {
        struct stat info {};
        ASSERT_EQ(stat(made.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    // A folder that is already there counts as success, so callers need not check first.
    EXPECT_TRUE(Folders::Create(target));
}

TEST(Folders, CreateReportsAFileInTheWay) {
    plinkora_test::TempDir dir;
    plinkora_test::WriteFile(dir / "taken", "x");
    // The capture has to exist before the failing call, or its log line would be missed.
    plinkora_test::LogCapture log;
    EXPECT_FALSE(Folders::Create(dir / "taken" / "plinkora"));
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, {"taken"}));
    // Every writer of a run asks for its folder: the same cause is told once.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Folders::Create(dir / "taken" / "plinkora"));
    // Five calls failed in all, one above and four in the loop, and they left a single error line.
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
}

}  // namespace
