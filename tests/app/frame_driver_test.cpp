// The frame driver's waits: one on game time ends with it, however fast the frames run; one
// for a worker thread goes on past its game time while the worker is still at it.
#include "app/FrameDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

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
    EXPECT_FALSE(driver.Until(finished, 1.0));
    EXPECT_EQ(driver.lastWait(), "1.0 s of game time");
    started = true;
    frames = 0;
    EXPECT_TRUE(driver.UntilWorker(finished, busy, 1.0, 30.0)) << driver.lastWait();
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
    EXPECT_TRUE(driver.UntilWorker(takenIn, busy, 0.1, 30.0)) << driver.lastWait();
    worker.join();
}

TEST_F(FrameDriverWaits, AWaitForAWorkerEndsAtItsGameTimeWithNoWorkerAtItOrPastItsRealBound) {
    EXPECT_FALSE(driver.UntilWorker([] { return false; }, [] { return std::string(); }, 1.0, 30.0));
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(driver.lastWait(), "1.0 s of game time");

    frames = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(driver.UntilWorker([] { return false; },
                                    [] { return std::string("the test's worker"); }, 1.0, 0.2));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
    EXPECT_GE(frames, 60);
    const std::string& said = driver.lastWait();
    EXPECT_EQ(said.rfind("1.0 s of game time and ", 0), 0u) << said;
    EXPECT_NE(said.find(" s of real time for the test's worker"), std::string::npos) << said;
}

}  // namespace
}  // namespace plinkora
