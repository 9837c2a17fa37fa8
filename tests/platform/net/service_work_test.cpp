#include "platform/net/ServiceWork.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/routines/MainThreadQueue.h"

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
        work.Start(60.0, [&queue] { queue.Post([] {}); });
        EXPECT_EQ(work.pending(), 1);
    }
    EXPECT_EQ(queue.pending(), 0);
}

}  // namespace
}  // namespace platform
