/*
 * Checks how an app is found by its identifier: which identifiers are accepted, what on disk
 * counts as installed, and how answers are kept during a run. The fixture builds a temporary
 * folder tree and passes its roots to the lookup, so the apps of the machine itself play no part.
 * The static IsInstalled looks at the disk on each call, while an InstalledApps object remembers
 * its answer for each identifier; the later tests hold the two against each other.
 */
#include "platform/system/InstalledApps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(InstalledApps, OnlyPlainDottedIdentifiersAreLookedUp) {
    // Dots divide an identifier into parts, and no part may be empty or begin with a digit:
    // "com..example" and "com.example.9app" both fail. Hyphens, underscores and later digits are
    // fine, as in "a_b.c-d9". The last two rows pin the length limit, with 255 characters accepted
    // and 256 refused.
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
        // share1/applications does not exist yet. The lookup must pass over a missing folder
        // without an error and go on to share2.
        roots.applications = {temp / "share1/applications", temp / "share2/applications"};
        roots.flatpakApps = {temp / "flatpak"};
        Touch("share2/applications/org.example.Desktop.desktop");
        // dpkg's own files, which the lookup never reads.
        Touch("dpkg/gnome-mines.list");
        Touch("dpkg/libfoo:amd64.list");
        Touch("dpkg/notlisted.md5sums");
        fs::create_directories(temp / "flatpak/org.example.Flat/current");
        // Differs from org.example.Flat only in having no "current" inside, and that alone makes
        // it count as not installed.
        fs::create_directories(temp / "flatpak/org.example.Removed");
        // Right beside the application folders, where "../" would lead.
        Touch("share1/evil.desktop");
    }
    // The content is a bare "x", not a real desktop entry: the lookup goes by the file's name and
    // not by what it holds.
    void Touch(const std::string& name) {
        fs::create_directories((temp / name).parent_path());
        std::ofstream(temp / name) << "x";
    }
    // Clears the shared error first, so that a check of it after this call speaks of this call
    // only.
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
    // Being absent is a plain false with no error. "gnome" is merely the beginning of gnome-mines,
    // which must not be enough for a match.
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
    // The same identifier turns into a hit as soon as a desktop entry exists, which shows that
    // this lookup keeps nothing between calls.
    Touch("share1/applications/gnome-mines.desktop");
    EXPECT_TRUE(Installed("gnome-mines"));
}

TEST_F(InstalledAppsLookup, AnIdentifierThatIsNotPlainNeverReachesTheFileSystem) {
    for (const char* id : {"../evil", "../share1/evil", "evil/../../share1/evil"}) {
        EXPECT_FALSE(Installed(id)) << id;
        // The message sets a refused identifier apart from an absent app, which leaves the error
        // empty.
        EXPECT_EQ(error, "not a plain package identifier");
    }
}

TEST_F(InstalledAppsLookup, AFolderThatCannotBeSearchedIsAnErrorAndNotInstalled) {
    // A link to itself: every look below it fails, for root as for anyone.
    fs::create_symlink(temp / "loop", temp / "loop");
    // Put in front, so the failing folder is met before share2, where the entry does exist. The
    // failure decides the answer.
    roots.applications.insert(roots.applications.begin(), temp / "loop/applications");
    EXPECT_FALSE(Installed("org.example.Desktop"));
    EXPECT_FALSE(error.empty());
}

TEST_F(InstalledAppsLookup, ARunAnswersAsTheOneOffLookButLooksOncePerId) {
    InstalledApps run(roots);
    for (const char* id :
         {"org.example.Desktop", "gnome-mines", "libfoo", "org.example.Flat", "org.example.Removed",
          "notlisted", "gnome", "com.example.none", "../evil"}) {
        std::string once;
        EXPECT_EQ(run.Installed(id, once), Installed(id)) << id;
        // The messages must agree too, including the refusal of "../evil", and a refused
        // identifier also counts as known afterwards.
        EXPECT_EQ(once, error) << id;
        EXPECT_TRUE(run.Known(id)) << id;
    }
    // What changes on disk later in the run is not looked at again: every answer is kept.
    Touch("share1/applications/com.example.none.desktop");
    // One app appears and one vanishes. The run must go on answering false and true, while the
    // fresh lookups at the end say true and false.
    fs::remove(temp / "share2/applications/org.example.Desktop.desktop");
    std::string later;
    EXPECT_FALSE(run.Known("org.example.Later"));
    EXPECT_FALSE(run.Installed("com.example.none", later));
    EXPECT_TRUE(run.Installed("org.example.Desktop", later));
    EXPECT_TRUE(later.empty()) << later;
    EXPECT_TRUE(Installed("com.example.none"));
    EXPECT_FALSE(Installed("org.example.Desktop"));
}

TEST_F(InstalledAppsLookup, ARunReportsAFailedLookOnceAndKeepsItsAnswer) {
    fs::create_symlink(temp / "loop", temp / "loop");
    roots.applications.insert(roots.applications.begin(), temp / "loop/applications");
    InstalledApps run(roots);
    std::string first;
    std::string second;
    EXPECT_FALSE(run.Installed("gnome-mines", first));
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(run.Installed("gnome-mines", second));
    // The message comes only with the look that failed. The kept false arrives without it, so a
    // caller has to take the error from the first call.
    EXPECT_TRUE(second.empty()) << second;
}

}  // namespace
}  // namespace platform
