// A machine that gives the game no thread at all (here: every thread's stack is larger than
// all the room the process may take) still plays, and plays the same game: the deals, the
// loading scene's painting and the services' work run on the main thread instead. It used to
// end at the loading scene on an uncaught exception.
#include <string>
#include <vector>

#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

TEST(NoThreads, AGameWithNoThreadToBeHadPlaysTheSameGame) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's own memory does not fit the limit this test sets";
#endif
    const Sandbox threads(10);
    const Sandbox none(10);
    const std::vector<std::string> args{"--headless", "--autoplay", "40",          "--items",
                                        "--seed",     "5",          "--dump-state"};
    const RunResult normal = threads.Run(args);
    // Sizes in KiB: 16 GiB stacks, 8 GiB in all.
    const RunResult limited =
        none.Shell("ulimit -s 16777216 && ulimit -v 8388608 && exec " + none.CommandLine(args));
    ASSERT_EQ(normal.status, 0) << normal.err;
    ASSERT_EQ(limited.status, 0) << limited.err;
    EXPECT_NE(limited.err.find("no thread could be started"), std::string::npos) << limited.err;
    ASSERT_EQ(normal.lines.size(), 2u) << normal.out;
    ASSERT_EQ(limited.lines.size(), 2u) << limited.out;
    EXPECT_EQ(limited.lines[0], normal.lines[0]);
    // Work done at once can land a frame sooner than a worker's: the dumps may differ in
    // their frame count alone.
    json dumped = limited.lines[1];
    json expected = normal.lines[1];
    dumped.erase("frame");
    expected.erase("frame");
    EXPECT_EQ(dumped, expected);
}

}  // namespace
}  // namespace plinkora::e2e
