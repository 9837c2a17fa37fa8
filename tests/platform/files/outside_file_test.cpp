// Reading an outside file: a regular file is read whole; anything else is refused at once
// with one line naming the file, whatever waits or endless bytes it holds.
#include "platform/files/OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/HostileFiles.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::OutsideFile;
using plinkora_test::TempDir;
using Outcome = OutsideFile::Outcome;
using Links = OutsideFile::Links;

// Small enough that a file just over it is cheap to make, and repeated as "1000 bytes" in the
// expected messages.
constexpr std::size_t kLimit = 1000;

// One path to read, how links are treated, and what should come of it. The array below is filled
// by position, so the order of the members matters.
struct Case {
    const char* name;
    fs::path path;
    Links links;
    Outcome outcome;
    const char* says;  // a part of the error, or of the text when read
};

TEST(OutsideFile, ReadsRegularFilesAndRefusesEverythingElseAtOnce) {
    TempDir dir;
    plinkora_test::WriteFile(dir / "plain.json", "{\"a\": 1}");
    // Exactly the limit is still allowed; the refusal starts one byte later, with the next file.
    plinkora_test::WriteFile(dir / "at-limit", std::string(kLimit, 'x'));
    plinkora_test::MakeSparse(dir / "huge", kLimit + 1);
    // A sparse file states a size of 2^40 bytes without taking that space on disk. It has to be
    // refused by its size, as reading it through would take far too long.
    plinkora_test::MakeSparse(dir / "vast", std::uintmax_t{1} << 40);
    plinkora_test::MakeFifo(dir / "fifo");
    fs::create_symlink(dir / "plain.json", dir / "link");
    fs::create_symlink(dir / "fifo", dir / "link-to-fifo");
    // Points to nothing. Followed, it counts as absent; with links refused it is a refusal,
    // because the link itself does exist.
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    fs::create_symlink("/dev/zero", dir / "link-to-zero");
    // The descriptor is held until the end of the test and closed there.
    const int socket = plinkora_test::MakeSocket(dir / "socket");
    ASSERT_GE(socket, 0);
    // An ordinary file used as if it were a folder: the path below it gives "Not a directory",
    // which must be a refusal and not an absence.
    plinkora_test::WriteFile(dir / "file", "x");

    const Case cases[] = {
        {"regular", dir / "plain.json", Links::Refuse, Outcome::Read, "{\"a\": 1}"},
        {"exactly the limit", dir / "at-limit", Links::Follow, Outcome::Read, "xxx"},
        {"absent", dir / "missing", Links::Follow, Outcome::Absent, "No such file"},
        {"a link, followed", dir / "link", Links::Follow, Outcome::Read, "{\"a\": 1}"},
        {"a link, refused", dir / "link", Links::Refuse, Outcome::Refused, "(a symbolic link)"},
        {"a dangling link, followed", dir / "dangling", Links::Follow, Outcome::Absent,
         "No such file"},
        {"a dangling link, refused", dir / "dangling", Links::Refuse, Outcome::Refused,
         "(a symbolic link)"},
        {"a pipe without a writer", dir / "fifo", Links::Follow, Outcome::Refused,
         "is not a regular file (a named pipe)"},
        {"a link to a pipe", dir / "link-to-fifo", Links::Follow, Outcome::Refused,
         "(a named pipe)"},
        {"/dev/zero", "/dev/zero", Links::Follow, Outcome::Refused, "(a character device)"},
        {"a link to /dev/zero", dir / "link-to-zero", Links::Follow, Outcome::Refused,
         "(a character device)"},
        {"a folder", dir.path(), Links::Follow, Outcome::Refused, "(a folder)"},
        {"a socket", dir / "socket", Links::Follow, Outcome::Refused, "(a socket)"},
        {"one byte too large", dir / "huge", Links::Follow, Outcome::Refused,
         "is larger than 1000 bytes"},
        {"a terabyte", dir / "vast", Links::Follow, Outcome::Refused, "is larger than 1000 bytes"},
        {"a file as a folder", dir / "file" / "below", Links::Follow, Outcome::Refused,
         ": Not a directory"},
        // The kernel reports size 0 for what it makes up as it is read: the limit still holds.
        {"growing past its stated size", "/proc/self/maps", Links::Follow, Outcome::Refused,
         "is larger than 1000 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OutsideFile::Result result = OutsideFile::Read(c.path, {kLimit, c.links});
        EXPECT_EQ(result.outcome, c.outcome) << result.error;
        // A result is either text without an error or an error without text, so a caller never
        // gets part of a file together with a failure.
        if (c.outcome == Outcome::Read) {
            EXPECT_NE(result.text.find(c.says), std::string::npos) << result.text;
            EXPECT_TRUE(result.error.empty());
        } else {
            EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
            // The path as it was asked for must be named, even when a link led to something else.
            EXPECT_NE(result.error.find(c.path.string()), std::string::npos) << result.error;
            EXPECT_EQ(result.error.find('\n'), std::string::npos);
            EXPECT_TRUE(result.text.empty());
        }
    }
    ::close(socket);
}

TEST(OutsideFile, SaysWhatTheFileIsInItsMessage) {
    TempDir dir;
    plinkora_test::MakeFifo(dir / "fifo");
    const std::string fifo = (dir / "fifo").string();
    const std::string missing = (dir / "missing").string();
    // The description goes where the sentence needs it: in front of the path when the file is of
    // the wrong kind, and after "cannot read" when the system reported an error.
    EXPECT_EQ(OutsideFile::Read(fifo, {kLimit}).Message("the settings document"),
              "the settings document " + fifo + " is not a regular file (a named pipe)");
    EXPECT_EQ(OutsideFile::Read(missing, {kLimit}).Message("the settings document"),
              "cannot read the settings document " + missing + ": No such file or directory");
}

TEST(OutsideFile, AFileItMayNotReadIsAFailureNotAnAbsence) {
    TempDir dir;
    // Lets other users pass through the outer folder. Otherwise it would cause the denial itself,
    // and neither the file's nor the inner folder's permissions would be tested.
    fs::permissions(dir.path(), fs::perms(0755));
    plinkora_test::WriteFile(dir / "secret.json", "{}");
    fs::permissions(dir / "secret.json", fs::perms::none);
    fs::create_directory(dir / "closed");
    plinkora_test::WriteFile(dir / "closed" / "inside.json", "{}");
    fs::permissions(dir / "closed", fs::perms::none);
    // Permission bits do not stop root, so the reads take place in a child under another identity.
    // Only its exit status comes back, hence the single 0 or 1 for both checks.
    const int status = plinkora_test::InChild({.asOther = true}, [&] {
        const OutsideFile::Result file = OutsideFile::Read(dir / "secret.json", {kLimit});
        const OutsideFile::Result inside =
            OutsideFile::Read(dir / "closed" / "inside.json", {kLimit});
        const bool denied = [](const OutsideFile::Result& r) {
            return r.outcome == Outcome::Refused && r.errorNumber == EACCES &&
                   r.error.find("Permission denied") != std::string::npos;
        }(file);
        // Inside a closed folder it cannot even be told whether the file exists, so reporting it
        // as absent would be wrong.
        const bool alsoDenied = inside.outcome == Outcome::Refused && inside.errorNumber == EACCES;
        return denied && alsoDenied ? 0 : 1;
    });
    // Given back before the check, so that the temporary folder can be emptied: removing a
    // folder's contents needs the right to list and enter it.
    fs::permissions(dir / "closed", fs::perms(0700));
    EXPECT_EQ(status, 0);
}

TEST(OutsideFile, APipeWithAWriterIsStillRefused) {
    TempDir dir;
    plinkora_test::MakeFifo(dir / "fifo");
    // A writer holding the pipe open: a reader that opened it would now get its bytes.
    const int reader = ::open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    // Opened after the reader on purpose: a non-blocking open for writing fails with ENXIO while
    // nobody has the pipe open for reading.
    const int writer = ::open((dir / "fifo").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "{}", 2), 2);
    const OutsideFile::Result result = OutsideFile::Read(dir / "fifo", {kLimit});
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_NE(result.error.find("named pipe"), std::string::npos);
    // Larger than the two bytes written, so the count would also show surplus bytes. Getting
    // exactly 2 back proves that the refused read took nothing from the pipe.
    char left[4] = {};
    EXPECT_EQ(::read(reader, left, sizeof left), 2) << "the pipe's bytes were taken";
    ::close(writer);
    ::close(reader);
}

}  // namespace
