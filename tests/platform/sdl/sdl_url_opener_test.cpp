/*
 * Checks how the URL opener finds its launcher program by searching the folders in PATH, and what
 * it does when there is none. Each case builds small folders on disk, points PATH at them through
 * a scope object and then asks the opener. The scope must end before the next begins, so that the
 * real PATH is back in between.
 */
#include "platform/sdl/SdlUrlOpener.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/platform/media/LogListener.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// PATH as the case needs it, put back afterwards.
class PathScope {
public:
    explicit PathScope(const std::string& path) {
        // The value is copied before setenv runs, because the pointer from getenv may not stay
        // valid once the variable changes.
        if (const char* now = std::getenv("PATH")) before_ = now;
        setenv("PATH", path.c_str(), 1);
    }
    ~PathScope() {
        if (before_) {
            setenv("PATH", before_->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }

private:
    // Empty optional means PATH was not set at all, which the destructor restores by unsetting it
    // rather than by setting an empty string.
    std::optional<std::string> before_;
};

TEST(SdlUrlOpener, LooksForTheLauncherInEachFolderOfThePath) {
    const fs::path dir = test::ScratchDir("url-opener");
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "plain");
    fs::create_directories(dir / "empty");
    std::ofstream(dir / "bin" / "launch") << "#!/bin/sh\n";
    fs::permissions(dir / "bin" / "launch", fs::perms::owner_all);
    // There, but not to be run.
    std::ofstream(dir / "plain" / "launch") << "text\n";
    fs::permissions(dir / "plain" / "launch", fs::perms::owner_read);
    const std::string bin = (dir / "bin").string();
    const std::string plain = (dir / "plain").string();
    const std::string empty = (dir / "empty").string();
    struct Case {
        std::string path;
        bool found;
    };
    const Case cases[] = {
        {bin, true},
        {empty + ":" + bin, true},
        {empty + "::" + bin + ":", true},
        {empty, false},
        {"", false},
        // Not the current folder through an empty entry, however the test runs.
        {":" + empty, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const PathScope scope(c.path);
        EXPECT_EQ(SdlUrlOpener::OnPath("launch"), c.found);
    }
    // Skipped for root, whose permission checks do not follow the file's mode bits as they do for
    // other users.
    if (geteuid() != 0) {
        const PathScope scope(plain);
        EXPECT_FALSE(SdlUrlOpener::OnPath("launch")) << "a file that may not be run";
    }
    fs::remove_all(dir);
}

TEST(SdlUrlOpener, WithoutXdgOpenTheLinkIsNotOpenedAndTheLogSaysWhy) {
    const fs::path dir = test::ScratchDir("url-opener-none");
    // PATH holds just this new folder with nothing put in it, so no launcher can be found and no
    // browser starts during the test.
    const PathScope scope(dir.string());
    test::LogListener log;
    SdlUrlOpener opener;
    EXPECT_FALSE(opener.Open("https://127.0.0.1/page"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "No web browser to open https://127.0.0.1/page"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
