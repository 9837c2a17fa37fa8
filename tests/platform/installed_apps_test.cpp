#include "platform/InstalledApps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/store/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(InstalledApps, OnlyPlainDottedIdentifiersAreLookedUp) {
    const std::pair<std::string, bool> cases[] = {
        {"com.example.app", true},
        {"org.gnome.Maps", true},
        {"firefox-esr", true},
        {"a_b.c-d9", true},
        {"", false},
        {".hidden", false},
        {"com..example", false},
        {"trailing.", false},
        {"9lives", false},
        {"com.example.9app", false},
        {"../../etc/passwd", false},
        {"a/b", false},
        {"app; rm -rf ~", false},
        {"$(reboot)", false},
        {"`id`", false},
        {"app\nname", false},
        {"app name", false},
        {std::string(255, 'a'), true},
        {std::string(256, 'a'), false},
    };
    for (const auto& [id, plain] : cases)
        EXPECT_EQ(InstalledApps::IsPlainIdentifier(id), plain) << id;
}

class InstalledAppsLookup : public ::testing::Test {
protected:
    InstalledAppsLookup() {
        roots.applications = {temp / "share1/applications", temp / "share2/applications"};
        roots.dpkgInfo = temp / "dpkg";
        roots.flatpakApps = {temp / "flatpak"};
        Touch("share2/applications/org.example.Desktop.desktop");
        Touch("dpkg/gnome-mines.list");
        Touch("dpkg/libfoo:amd64.list");
        Touch("dpkg/notlisted.md5sums");
        fs::create_directories(temp / "flatpak/org.example.Flat/current");
        fs::create_directories(temp / "flatpak/org.example.Removed");
        // Right beside the application folders, where "../" would lead.
        Touch("share1/evil.desktop");
    }
    void Touch(const std::string& name) {
        fs::create_directories((temp / name).parent_path());
        std::ofstream(temp / name) << "x";
    }
    bool Installed(const std::string& id) {
        error.clear();
        return InstalledApps::IsInstalled(id, roots, error);
    }

    plinkora_test::TempDir temp;
    InstalledApps::Roots roots;
    std::string error;
};

TEST_F(InstalledAppsLookup, FindsDesktopEntriesAndFlatpaks) {
    EXPECT_TRUE(Installed("org.example.Desktop"));
    EXPECT_TRUE(Installed("org.example.Flat"));
    EXPECT_TRUE(error.empty()) << error;
    for (const char* absent : {"org.example.Removed", "notlisted", "gnome", "com.example.none"}) {
        EXPECT_FALSE(Installed(absent)) << absent;
        EXPECT_TRUE(error.empty()) << error;
    }
}

TEST_F(InstalledAppsLookup, DpkgsOwnFilesAreNeverRead) {
    // Listed in the fixture's dpkg folder; a Debian package counts through its desktop entry.
    for (const char* listed : {"gnome-mines", "libfoo"}) {
        EXPECT_FALSE(Installed(listed)) << listed;
        EXPECT_TRUE(error.empty()) << error;
    }
    Touch("share1/applications/gnome-mines.desktop");
    EXPECT_TRUE(Installed("gnome-mines"));
}

TEST_F(InstalledAppsLookup, AnIdentifierThatIsNotPlainNeverReachesTheFileSystem) {
    for (const char* id : {"../evil", "../share1/evil", "evil/../../share1/evil"}) {
        EXPECT_FALSE(Installed(id)) << id;
        EXPECT_EQ(error, "not a plain package identifier");
    }
}

TEST_F(InstalledAppsLookup, AFolderThatCannotBeSearchedIsAnErrorAndNotInstalled) {
    // A link to itself: every look below it fails, for root as for anyone.
    fs::create_symlink(temp / "loop", temp / "loop");
    roots.applications.insert(roots.applications.begin(), temp / "loop/applications");
    EXPECT_FALSE(Installed("org.example.Desktop"));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform
