// The frame driver's waits: one on game time ends with it, however fast the frames run; one
// for a worker thread goes on past its game time while the worker is still at it. And the
// tasks they are written as: stepped a frame at a time by the loop that owns the frames.
#include "app/FrameDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/input/ScriptedEventSource.h"
#include "platform/media/NullAudio.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/scene/Runtime.h"

namespace plinkora {
namespace {

using namespace std::chrono_literals;

class FrameDriverWaits : public ::testing::Test {
protected:
    platform::ScriptedEventSource events;
    platform::NullAudio audio;
    platform::SimulatedClock clock;
    platform::Runtime runtime{&events, nullptr, &audio, clock};
    int frames = 0;
    FrameDriver driver{events, [this] {
                           ++frames;
                           runtime.Frame();
                           return true;
                       }};
};

TEST_F(FrameDriverWaits, AWaitForAWorkerOutlastsItsGameTimeWhileTheWorkerIsAtIt) {
    std::atomic<bool> started{false};
    std::atomic<bool> done{false};
    // The worker starts only once a wait on game time alone has given up on it.
    std::thread worker([&] {
        while (!started)
            std::this_thread::yield();
        std::this_thread::sleep_for(150ms);
        done = true;
    });
    auto finished = [&] { return done.load(); };
    auto busy = [&] { return done ? std::string() : std::string("the test's worker"); };
    EXPECT_FALSE(driver.Run(driver.Until(finished, 1.0)));
    EXPECT_EQ(driver.lastWait(), "1.0 s of game time");
    started = true;
    frames = 0;
    EXPECT_TRUE(driver.Run(driver.UntilWorker(finished, busy, 1.0, 30.0))) << driver.lastWait();
    EXPECT_GT(frames, 60);
    worker.join();
}

TEST_F(FrameDriverWaits, WhatAWorkerBringsPastTheGameTimeIsTakenInByTheFramesAfterIt) {
    // As a deal: the worker publishes past the wait's game time, and the game's next frame
    // takes the result in; the wait sees it only then.
    std::atomic<bool> published{false};
    std::thread worker([&] {
        std::this_thread::sleep_for(150ms);
        published = true;
    });
    int publishedAt = -1;
    auto takenIn = [&] {
        if (published && publishedAt < 0) publishedAt = frames;
        return publishedAt >= 0 && frames > publishedAt;
    };
    auto busy = [&] { return published ? std::string() : std::string("the test's worker"); };
    EXPECT_TRUE(driver.Run(driver.UntilWorker(takenIn, busy, 0.1, 30.0))) << driver.lastWait();
    worker.join();
}

TEST_F(FrameDriverWaits, AWaitForAWorkerEndsAtItsGameTimeWithNoWorkerAtItOrPastItsRealBound) {
    EXPECT_FALSE(driver.Run(
        driver.UntilWorker([] { return false; }, [] { return std::string(); }, 1.0, 30.0)));
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(driver.lastWait(), "1.0 s of game time");

    frames = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(driver.Run(driver.UntilWorker(
        [] { return false; }, [] { return std::string("the test's worker"); }, 1.0, 0.2)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
    EXPECT_GE(frames, 60);
    const std::string& said = driver.lastWait();
    EXPECT_EQ(said.rfind("1.0 s of game time and ", 0), 0u) << said;
    EXPECT_NE(said.find(" s of real time for the test's worker"), std::string::npos) << said;
}

// Tasks written in terms of the driver, with a log of what ran between which frames.
class FrameTasks : public ::testing::Test {
protected:
    FrameTask<bool> Tap(platform::Vec2 at) {
        log.push_back("tap");
        if (const bool ok = co_await driver.Send(platform::PlatformEvent::Type::PointerDown, at);
            !ok)
            co_return false;
        co_return co_await driver.Send(platform::PlatformEvent::Type::PointerUp, at);
    }
    FrameTask<int> TwoTaps() {
        const bool first = co_await Tap(platform::Vec2{1, 2});
        log.push_back("between");
        const bool second = co_await Tap(platform::Vec2{3, 4});
        co_return first&& second ? 2 : 0;
    }
    FrameTask<int> Nothing() { co_return 7; }
    FrameTask<int> Sum(int children) {
        int sum = 0;
        for (int i = 0; i < children; ++i)
            sum += co_await Nothing();
        if (const bool ok = co_await driver.Frame(); !ok) co_return -1;
        co_return sum;
    }

    platform::ScriptedEventSource events;
    std::vector<std::string> log;
    int frames = 0;
    int lastFrame = 1000;
    FrameDriver driver{events, [this] {
                           ++frames;
                           std::vector<platform::PlatformEvent> polled;
                           events.Poll(polled);
                           for (const platform::PlatformEvent& event : polled)
                               log.push_back("frame sees " + std::to_string(event.position.x));
                           return frames < lastFrame;
                       }};
};

TEST_F(FrameTasks, EachStepRunsTheTaskToItsNextFrameAndThatFrame) {
    FrameTask<int> task = TwoTaps();
    EXPECT_TRUE(log.empty()) << "a task runs only once stepped";
    driver.Begin(task);
    const std::vector<std::string> expected{
        "tap", "frame sees 1.000000", "frame sees 1.000000", "between",
        "tap", "frame sees 3.000000", "frame sees 3.000000"};
    for (int step = 1; step <= 4; ++step) {
        ASSERT_TRUE(driver.Step());
        EXPECT_EQ(frames, step);
    }
    EXPECT_FALSE(task.done());
    // The last step ends the task and runs no frame.
    EXPECT_FALSE(driver.Step());
    EXPECT_EQ(frames, 4);
    ASSERT_TRUE(task.done());
    EXPECT_EQ(task.Take(), 2);
    EXPECT_EQ(log, expected);
}

TEST_F(FrameTasks, AStoppedAppEndsEveryWaitAtOnce) {
    lastFrame = 3;
    EXPECT_EQ(driver.Run(TwoTaps()), 0);
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(driver.stopped());
    EXPECT_FALSE(driver.Run(driver.Frames(5)));
    EXPECT_FALSE(driver.Run(driver.Until([] { return false; }, 1.0)));
    EXPECT_EQ(driver.lastWait(), "the game stopped running");
    EXPECT_EQ(frames, 3);
}

// Taken in turn, never nested: a task that awaits many tasks ending at once, or that waits
// deep down, needs no more stack than a short one.
TEST_F(FrameTasks, ManyTasksInARowDoNotGrowTheStack) {
    EXPECT_EQ(driver.Run(Sum(1'000'000)), 7'000'000);
    EXPECT_EQ(frames, 1);
}

TEST_F(FrameTasks, WhatATaskThrowsReachesWhoeverRunsIt) {
    auto fails = [this]() -> FrameTask<int> {
        co_await driver.Frame();
        throw std::runtime_error("broken step");
    };
    auto outer = [&]() -> FrameTask<int> { co_return 1 + co_await fails(); };
    EXPECT_THROW(driver.Run(outer()), std::runtime_error);
    EXPECT_EQ(frames, 1);
}

TEST_F(FrameTasks, ATaskLetGoOfMidWayFreesWhatItsTasksHold) {
    struct Held {
        int& alive;
        explicit Held(int& a) : alive(a) { ++alive; }
        ~Held() { --alive; }
    };
    int alive = 0;
    auto inner = [&]() -> FrameTask<bool> {
        Held held(alive);
        co_return co_await driver.Frames(100);
    };
    auto outer = [&]() -> FrameTask<bool> {
        Held held(alive);
        co_return co_await inner();
    };
    {
        FrameTask<bool> task = outer();
        driver.Begin(task);
        ASSERT_TRUE(driver.Step());
        ASSERT_TRUE(driver.Step());
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(frames, 2);
}

}  // namespace
}  // namespace plinkora
