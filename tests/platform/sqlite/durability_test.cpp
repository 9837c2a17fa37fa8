#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sqlite/SqlitePrefsStore.h"
#include "tests/support/TempDir.h"

namespace {

using platform::PrefEntry;
using platform::PrefValue;
using platform::SqlitePrefsStore;

// A child process plays two frames: the first ends with a commit, the second is still in
// progress when the child is killed with SIGKILL, before any clean shutdown can run.
TEST(StoreDurability, CommittedFrameSurvivesSigkill) {
    plinkora_test::TempDir dir;
    const auto file = dir / "prefs-10.sqlite";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        SqlitePrefsStore store(file);
        store.Set("SCORE", PrefValue(std::in_place_type<std::int32_t>, 1234));
        store.Set("numberPiece0", PrefValue(std::in_place_type<std::string>, "L"));
        store.Set("DELAY_AD", PrefValue(std::in_place_type<float>, 0.75f));
        const char committed = store.Commit() ? 'y' : 'n';
        store.Set("SCORE", PrefValue(std::in_place_type<std::int32_t>, 9999));
        if (write(ready[1], &committed, 1) != 1) _exit(3);
        for (;;)
            pause();
    }

    close(ready[1]);
    char committed = 0;
    const ssize_t got = read(ready[0], &committed, 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1) << "the child ended before its frame did";
    ASSERT_EQ(committed, 'y');
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    SqlitePrefsStore reopened(file);
    EXPECT_FALSE(reopened.movedAside().has_value());
    // The second frame's write never reached its commit: proof that no clean shutdown ran.
    const std::vector<PrefEntry> expected = {
        {"DELAY_AD", PrefValue(std::in_place_type<float>, 0.75f)},
        {"SCORE", PrefValue(std::in_place_type<std::int32_t>, 1234)},
        {"numberPiece0", PrefValue(std::in_place_type<std::string>, "L")},
    };
    EXPECT_EQ(reopened.Entries(), expected);
}

}  // namespace
