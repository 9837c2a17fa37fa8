#include "platform/media/FramePacer.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Runs frames on a simulated clock: each frame works for `work` seconds, then waits as
// told. Returns the clock reading at the start of every frame.
std::vector<double> FrameStarts(FramePacer& pacer, const std::vector<double>& work) {
    std::vector<double> starts;
    double now = 0;
    for (double w : work) {
        starts.push_back(now);
        now += w;
        now += pacer.Wait(now);
    }
    return starts;
}

TEST(FramePacer, WithoutTargetNeverWaits) {
    FramePacer pacer;
    for (double t : {0.0, 0.001, 0.5, 0.5001})
        EXPECT_EQ(pacer.Wait(t), 0.0);
    pacer.SetTarget(-30);
    EXPECT_EQ(pacer.target(), 0);
    EXPECT_EQ(pacer.Wait(1.0), 0.0);
}

TEST(FramePacer, HoldsASteadyRhythmAtTheTarget) {
    FramePacer pacer;
    pacer.SetTarget(50);
    const auto starts = FrameStarts(pacer, {0.005, 0.005, 0.012, 0.001, 0.019});
    // The first frame sets the rhythm; every later one starts a period after the last.
    const double expected[] = {0.0, 0.005, 0.025, 0.045, 0.065};
    ASSERT_EQ(starts.size(), std::size(expected));
    for (std::size_t i = 0; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i], expected[i], 1e-9);
}

TEST(FramePacer, ASlightlyLateFrameIsMadeUpByTheNext) {
    FramePacer pacer;
    pacer.SetTarget(50);
    EXPECT_EQ(pacer.Wait(0.0), 0.0);
    EXPECT_NEAR(pacer.Wait(0.005), 0.015, 1e-9);  // next frame at 0.02
    EXPECT_EQ(pacer.Wait(0.045), 0.0);            // 5 ms past the 0.04 beat
    EXPECT_NEAR(pacer.Wait(0.05), 0.01, 1e-9);    // back on the 0.06 beat
}

TEST(FramePacer, AFrameFarBehindRestartsTheRhythmInsteadOfRushing) {
    FramePacer pacer;
    pacer.SetTarget(50);
    pacer.Wait(0.0);
    EXPECT_NEAR(pacer.Wait(0.005), 0.015, 1e-9);
    EXPECT_EQ(pacer.Wait(0.2), 0.0);  // stalled for many periods
    // The next frames are paced from the stall, not squeezed in to catch up.
    EXPECT_NEAR(pacer.Wait(0.205), 0.015, 1e-9);
    EXPECT_NEAR(pacer.Wait(0.225), 0.015, 1e-9);
}

TEST(FramePacer, ChangingTheTargetStartsAFreshRhythm) {
    FramePacer pacer;
    pacer.SetTarget(50);
    pacer.Wait(0.0);
    pacer.SetTarget(100);
    EXPECT_EQ(pacer.Wait(1.0), 0.0);
    EXPECT_NEAR(pacer.Wait(1.002), 0.008, 1e-9);
}

TEST(FramePacer, RepeatingTheSameTargetEachFrameKeepsTheCap) {
    FramePacer pacer;
    double now = 0;
    std::vector<double> waits;
    for (int frame = 0; frame < 4; ++frame) {
        pacer.SetTarget(50);  // as a loop that hands over its target every frame
        now += 0.005;
        const double wait = pacer.Wait(now);
        waits.push_back(wait);
        now += wait;
    }
    EXPECT_EQ(waits[0], 0.0);
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(waits[i], 0.015, 1e-9) << "frame " << i;
}

}  // namespace
}  // namespace platform
