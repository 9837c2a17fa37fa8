#include "platform/net/ServiceWork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/routines/MainThreadQueue.h"
#include "platform/routines/QueuedWorkers.h"
#include "platform/system/Bound.h"

namespace platform {
namespace {

// Simulated timing: due jobs run to their end at Settle, on a worker, in due order.
TEST(ServiceWork, SimulatedJobsRunAtSettleOnceDue) {
    MainThreadQueue queue;
    double now = 0.0;
    ServiceWork work(ServiceWork::Timing::Simulated, queue, [&now] { return now; });
    std::vector<std::string> order;
    const auto mainThread = std::this_thread::get_id();
    auto job = [&](std::string name) {
        return [&, name] {
            EXPECT_NE(std::this_thread::get_id(), mainThread);
            queue.Post([&order, name] { order.push_back(name); });
        };
    };
    work.Start(0.5, job("half"));
    work.Start(0.2, job("fifth"));
    work.Start(0.0, job("now"));
    EXPECT_EQ(work.pending(), 3);

    work.Settle();
    queue.Drain();
    EXPECT_EQ(order, (std::vector<std::string>{"now"}));
    now = 0.3;
    // At 0.3 only the 0.2 job is due; its post stays queued until the drain that follows 0.5.
    work.Settle();
    now = 0.5;
    work.Settle();
    queue.Drain();
    EXPECT_EQ(order, (std::vector<std::string>{"now", "fifth", "half"}));
    EXPECT_EQ(work.pending(), 0);
}

TEST(ServiceWork, WaitingRealTimeJobsAreDroppedAtShutdown) {
    MainThreadQueue queue;
    {
        ServiceWork work(ServiceWork::Timing::RealTime, queue);
        // Sixty seconds do not pass here, so leaving the block has to drop the job rather than
        // wait for it.
        work.Start(60.0, [&queue] { queue.Post([] {}); });
        EXPECT_EQ(work.pending(), 1);
    }
    EXPECT_EQ(queue.pending(), 0);
}

// A host without threads: no job may hold up the main thread for its delay. A real-time job
// is due at the real time of its start plus its delay and runs, on the main thread, at the
// first Settle after that; a simulated one runs at Settle as on a worker.
TEST(ServiceWork, WithoutThreadsJobsRunOnTheMainThreadAtTheSettleAfterTheirDelay) {
    using Clock = std::chrono::steady_clock;
    QueuedWorkers workers;
    const Binding<Workers> bound(&workers);
    MainThreadQueue queue;
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> ran;
    {
        ServiceWork work(ServiceWork::Timing::RealTime, queue);
        auto job = [&](std::string name) {
            return [&, name] {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                ran.push_back(name);
                // A job that starts another at once: it is due at the same Settle.
                if (name == "soon") work.Start(0.0, [&ran] { ran.push_back("follow-up"); });
            };
        };
        const auto start = Clock::now();
        work.Start(30.0, job("late"));
        work.Start(0.15, job("soon"));
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
        work.Settle();
        workers.RunPending();
        EXPECT_TRUE(ran.empty());
        EXPECT_EQ(work.pending(), 2);
        while (Clock::now() - start < std::chrono::milliseconds(160))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        work.Settle();
        EXPECT_EQ(ran, (std::vector<std::string>{"soon", "follow-up"}));
        EXPECT_EQ(work.pending(), 1);
    }
    // The job still waiting is dropped with the work.
    EXPECT_EQ(ran.size(), 2u);

    double now = 0.0;
    ServiceWork simulated(ServiceWork::Timing::Simulated, queue, [&now] { return now; });
    simulated.Start(0.5, [&] {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        ran.push_back("simulated");
    });
    simulated.Settle();
    now = 0.5;
    simulated.Settle();
    EXPECT_EQ(ran.back(), "simulated");
    EXPECT_EQ(simulated.pending(), 0);
}

}  // namespace
}  // namespace platform
