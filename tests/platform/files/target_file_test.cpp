// Writing a file: only an absent path or a regular file is written, by a whole new file renamed
// over it; a link, pipe, device or folder is refused and left exactly as it was, and a write
// that fails says so and leaves the old content and no stray file behind.
#include "platform/files/TargetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/HostileFiles.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::TargetFile;
using plinkora_test::ReadFile;
using plinkora_test::TempDir;
using plinkora_test::WriteFile;

// A folder is listed in no fixed order, so the names are sorted before they are compared. Links
// are listed by their own name and not followed, so a dangling one and any leftover temporary file
// show up too.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TargetFile, WritesAnAbsentFileAndReplacesARegularOneKeepingItsPermissions) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(TargetFile::Replace(dir / "new.json", "first", error)) << error;
    EXPECT_EQ(ReadFile(dir / "new.json"), "first");

    // The content goes into a new file that takes the old one's place, so the mode has to be
    // carried across. It is set by hand here, so the check below does not rest on the umask the
    // test runs under.
    fs::permissions(dir / "new.json", fs::perms(0640));
    ASSERT_TRUE(TargetFile::Replace(dir / "new.json", "second", error)) << error;
    EXPECT_EQ(ReadFile(dir / "new.json"), "second");
    EXPECT_EQ(fs::status(dir / "new.json").permissions(), fs::perms(0640));
    // Empty content is a write like any other: it leaves a file of no bytes and is not taken for a
    // failure.
    ASSERT_TRUE(TargetFile::Replace(dir / "new.json", "", error)) << error;
    EXPECT_EQ(fs::file_size(dir / "new.json"), 0u);
    // After three writes the folder holds the one name, so no temporary file outlived its rename.
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"new.json"});
}

// A path that must be refused; `says` is the part of the error that names the kind of thing found
// there.
struct Hostile {
    const char* name;
    fs::path path;
    const char* says;
};

TEST(TargetFile, RefusesLinksPipesDevicesAndFoldersAndLeavesThemAsTheyWere) {
    TempDir dir;
    WriteFile(dir / "elsewhere", "keep");
    fs::create_symlink(dir / "elsewhere", dir / "link");
    // An open that followed this link and created its target would make "not-yet", so the test
    // looks for that name at the end.
    fs::create_symlink(dir / "not-yet", dir / "dangling");
    plinkora_test::MakeFifo(dir / "fifo");
    fs::create_directory(dir / "folder");
    const fs::path full = plinkora_test::FullDevice(dir.path());
    ASSERT_FALSE(full.empty());
    const Hostile cases[] = {
        {"a link to a file", dir / "link", "(a symbolic link)"},
        {"a link to nothing yet", dir / "dangling", "(a symbolic link)"},
        {"a pipe", dir / "fifo", "(a named pipe)"},
        {"a device", full, "(a character device)"},
        {"a folder", dir / "folder", "(a folder)"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        // symlink_status looks at the link itself. With status, a link swapped for a regular file
        // of the same content would look unchanged.
        const auto before = fs::symlink_status(c.path).type();
        std::string error;
        EXPECT_TRUE(!TargetFile::Check(c.path, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Cleared between calls, so that a message left by the call before cannot satisfy the next
        // check.
        error.clear();
        EXPECT_FALSE(TargetFile::Replace(c.path, "written", error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        error.clear();
        // A plain open of a pipe for writing waits until a reader comes, and nobody reads this
        // one. The call has to come back with -1 without waiting.
        EXPECT_EQ(TargetFile::OpenForAppend(c.path, error), -1);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(fs::symlink_status(c.path).type(), before);
    }
    EXPECT_EQ(ReadFile(dir / "elsewhere"), "keep");
    EXPECT_FALSE(fs::exists(dir / "not-yet"));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    // Nothing but what was made: no stray new file beside any of them.
    std::vector<std::string> expected{"dangling", "elsewhere", "fifo", "folder", "link"};
    // The device may lie inside the test's folder or elsewhere on the system; only in the first
    // case is it among the names listed.
    if (full.parent_path() == dir.path()) expected.push_back("full");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir.path()), expected);
}

TEST(TargetFile, AWriteThatFailsKeepsTheOldContentAndSaysWhy) {
    TempDir dir;
    WriteFile(dir / "list.json", "old");
    // Writes past 16 bytes fail in the child, as they would on a full disk.
    const int status = plinkora_test::InChild({.fileLimit = 16}, [&] {
        std::string error;
        // 4096 bytes against a limit of 16 cannot fit. The write that goes past the limit fails
        // with EFBIG, whose text is "File too large".
        const bool wrote = TargetFile::Replace(dir / "list.json", std::string(4096, 'n'), error);
        // An expectation that failed in the child would not be counted in the parent, so the
        // checks are folded into the exit status: 0 only when the write was refused and both parts
        // of the message are there.
        return !wrote && error.find("cannot write") != std::string::npos &&
                       error.find("File too large") != std::string::npos
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(dir / "list.json"), "old");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"list.json"});

    std::string error;
    // A missing parent folder is not made on the way; the error carries the system's own words for
    // it.
    EXPECT_FALSE(TargetFile::Replace(dir / "no-folder" / "list.json", "x", error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST(TargetFile, AFolderItMayNotWriteIsAFailure) {
    TempDir dir;
    // Another user may pass through the folder and read its list, but not add or rename anything
    // in it.
    fs::permissions(dir.path(), fs::perms(0755));
    WriteFile(dir / "list.json", "old");
    // Anyone may write the file itself, so the refusal can only come from the folder. This shows
    // that Replace does not fall back to writing the old file in place, where a failure halfway
    // would lose its content.
    fs::permissions(dir / "list.json", fs::perms(0666));
    const int status = plinkora_test::InChild({.asOther = true}, [&] {
        std::string error;
        const bool wrote = TargetFile::Replace(dir / "list.json", "new", error);
        return !wrote && error.find("Permission denied") != std::string::npos ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(dir / "list.json"), "old");
}

TEST(TargetFile, AppendsToARegularFileAndMakesAnAbsentOne) {
    TempDir dir;
    std::string error;
    // The first round finds no file and makes it; the second opens it afresh, and its line must
    // land after the first, not over it.
    for (const char* line : {"one\n", "two\n"}) {
        const int fd = TargetFile::OpenForAppend(dir / "app.log", error);
        ASSERT_GE(fd, 0) << error;
        // O_NONBLOCK is a status flag, read with F_GETFL, while close-on-exec belongs to the
        // descriptor and is read with F_GETFD. Callers get a descriptor with ordinary blocking
        // writes that a program started by exec does not inherit.
        EXPECT_FALSE(::fcntl(fd, F_GETFL) & O_NONBLOCK);
        EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
        ASSERT_EQ(::write(fd, line, 4), 4);
        ::close(fd);
    }
    EXPECT_EQ(ReadFile(dir / "app.log"), "one\ntwo\n");
}

}  // namespace
