// The workers behind every piece of work started off the frames: threads on a desktop, a
// queue worked off between the frames on a host without threads, and the fallback when the
// system has no thread to give.
#include "platform/routines/Workers.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/routines/QueuedWorkers.h"
#include "platform/routines/ThreadWorkers.h"
#include "platform/system/Bound.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

TEST(ThreadWorkers, RunEachTaskBesideTheCallerAndWaitForItWhenLetGo) {
    ThreadWorkers workers;
    EXPECT_TRUE(workers.Concurrent());
    std::atomic<bool> release{false};
    std::atomic<bool> done{false};
    std::thread::id ranOn;
    auto task = workers.Start([&] {
        ranOn = std::this_thread::get_id();
        while (!release)
            std::this_thread::yield();
        done = true;
    });
    // Start returned while the work still waits: it runs beside the caller.
    EXPECT_FALSE(done);
    release = true;
    task->Wait();
    EXPECT_TRUE(done);
    EXPECT_NE(ranOn, std::this_thread::get_id());

    // Let go of unwaited, a task waits for its work, so nothing it writes goes from under it.
    std::atomic<bool> late{false};
    workers.Start([&] {
        std::this_thread::sleep_for(50ms);
        late = true;
    });
    EXPECT_TRUE(late);
}

TEST(QueuedWorkers, RunTheirWorkOnTheCallerBetweenFramesInTheOrderStarted) {
    std::vector<std::string> ran;
    const auto caller = std::this_thread::get_id();
    auto note = [&](std::string name) {
        return [&ran, caller, name] {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            ran.push_back(name);
        };
    };
    QueuedWorkers workers;
    EXPECT_FALSE(workers.Concurrent());
    auto first = workers.Start(note("first"));
    auto second = workers.Start(note("second"));
    auto third = workers.Start([&] {
        ran.push_back("third");
        // Work started by work runs in the same pass, after it.
        workers.Start(note("started by third"));
    });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(workers.pending(), 3u);

    // Waiting for one runs it and what was started before it, nothing after.
    second->Wait();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    first->Wait();
    second->Wait();
    EXPECT_EQ(ran.size(), 2u);

    workers.RunPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third", "started by third"}));
    EXPECT_EQ(workers.pending(), 0u);

    // A task let go of runs its work then; the workers run what is left when they go.
    workers.Start(note("dropped"));
    EXPECT_EQ(ran.back(), "dropped");
    // The task outlives its workers, which ran it as they went; it has nothing left to do.
    std::unique_ptr<Workers::Task> outlives;
    {
        QueuedWorkers leaving;
        outlives = leaving.Start(note("left over"));
    }
    EXPECT_EQ(ran.back(), "left over");
    outlives.reset();
    EXPECT_EQ(ran.back(), "left over");
}

TEST(Workers, CurrentAreThreadsUntilOthersAreBound) {
    EXPECT_TRUE(Workers::Current().Concurrent());
    QueuedWorkers queued;
    {
        const Binding<Workers> bound(&queued);
        EXPECT_EQ(&Workers::Current(), &queued);
    }
    EXPECT_TRUE(Workers::Current().Concurrent());
}

// A process that may start no thread (here: every thread's stack is larger than all the room
// the process may take) still runs the work, at once, and goes on; it used to end on an uncaught
// exception. In a child, so that the limits stay there.
TEST(ThreadWorkers, WithNoThreadToBeHadRunTheWorkAtOnce) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's own memory does not fit the limit this test sets";
#endif
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit room{8ull << 30, 8ull << 30};
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0 ||
            pthread_attr_setstacksize(&attributes, 16ull << 30) != 0 ||
            pthread_setattr_default_np(&attributes) != 0 || setrlimit(RLIMIT_AS, &room) != 0) {
            _exit(4);
        }
        // The limits do refuse a thread here.
        try {
            std::thread([] {}).join();
            _exit(5);
        } catch (const std::system_error&) {
        }
        ThreadWorkers workers;
        bool ran = false;
        auto task = workers.Start([&ran] { ran = true; });
        const bool before = ran;
        task->Wait();
        _exit(before && ran ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended on signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace platform
