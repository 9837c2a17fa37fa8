/*
 * Checks the runtime's frame loop and the services around it: hooks, the main-thread queue, the
 * watch on the player, time, random numbers and sound. Small recording classes replace the back
 * ends and append to lists the tests own, which are then compared with the expected order or
 * values. Creating a Runtime makes it the current one, and objects created afterwards belong to
 * it. A simulated clock moves 1/60 s a frame, so durations are counted in frames.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "SceneTestKit.h"
#include "platform/input/ScriptedEventSource.h"
#include "platform/motion/Tweens.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/routines/Wait.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Runtime.h"
#include "platform/sound/Audio.h"
#include "platform/sound/AudioSource.h"
#include "platform/system/KeepAwake.h"
#include "platform/system/Random.h"
#include "platform/widgets/Image.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;

// Draws nothing and logs each Render call. Window and canvas coordinates are the same here, so a
// press at {0, 0} arrives at canvas point {0, 0}. The steps pointer must be set before the first
// frame.
struct StepLog final : Renderer {
    Lines* steps = nullptr;
    bool Upload(const PictureBook&) override { return true; }
    void Render(const DrawList&) override { steps->push_back("10 render"); }
    bool SaveScreenshot(const std::string&) override { return false; }
    Vec2 WindowToCanvas(Vec2 p) const override { return p; }
    Vec2 WindowExtent() const override { return kCanvasSize; }
    void SetCanvas(Vec2) override {}
};

// One component that notes every step of the frame it takes part in.
struct Stepper : Cloneable<Stepper> {
    Lines* steps = nullptr;
    bool HandlesPointerEvents() const override { return true; }
    void OnApplicationPause(bool) override { steps->push_back("1 pause"); }
    void OnPointerDown(const PointerEventData&) override { steps->push_back("3 pointer"); }
    // Runs in the first frame and starts both the routine and the tween, so the second frame finds
    // them under way and can log their steps.
    void Start() override {
        steps->push_back("4 start");
        StartRoutine(Waits());
        DoFloat(gameObject(), 0, 1, 10, [this](float) { steps->push_back("7 tween"); });
    }
    void Update() override { steps->push_back("4 update"); }
    void FixedUpdate() override { steps->push_back("5 fixed"); }
    // Both lines land in the second frame: the first wait resumes in its routine step, and the
    // second is met when that same frame ends.
    Routine Waits() {
        co_await NextFrame();
        steps->push_back("6 routine");
        co_await EndOfFrame();
        steps->push_back("8 end of frame");
    }
};

TEST(Runtime, OneFrameRunsItsStepsInOrder) {
    Lines steps;
    ScriptedEventSource events;
    StepLog renderer;
    renderer.steps = &steps;
    SimulatedClock clock;
    Runtime runtime(&events, &renderer, nullptr, clock);
    GameObject* object = GameObject::Create("stepper");
    // The size gives the object an area for the press at {0, 0} to hit.
    object->size = {100, 100};
    object->AddComponent<Image>();
    object->AddComponent<Stepper>()->steps = &steps;
    runtime.AddEndOfFrameHook([&] { steps.push_back("9 hook"); });
    runtime.Frame();  // starts everything
    // Drops what the first frame logged, so the expected list holds one ordinary frame without "4
    // start".
    steps.clear();
    // The queue work is posted before the pause event is pushed, yet the pause is logged first:
    // the frame fixes the order, not the time of arrival.
    runtime.mainThreadQueue().Post([&] { steps.push_back("2 queue"); });
    events.Push({PlatformEvent::Type::AppPause, {}});
    events.Down({0, 0});
    runtime.Frame();
    EXPECT_EQ(steps, (Lines{"1 pause", "2 queue", "3 pointer", "4 update", "5 fixed", "6 routine",
                            "7 tween", "8 end of frame", "9 hook", "10 render"}));
}

TEST(Runtime, RemovedHookStopsAndCurrentRuntimeNests) {
    Runtime outer;
    int calls = 0;
    const int id = outer.AddEndOfFrameHook([&] { ++calls; });
    outer.Frame();
    outer.RemoveEndOfFrameHook(id);
    outer.Frame();
    EXPECT_EQ(calls, 1);
    {
        // The newest runtime is the current one, and its destruction hands that role back to the
        // outer one, which is why the inner lives in a scope of its own.
        Runtime inner;
        EXPECT_EQ(&Runtime::Current(), &inner);
    }
    EXPECT_EQ(&Runtime::Current(), &outer);
}

TEST(Runtime, WorkPostedFromAnotherThreadRunsOnTheNextFrame) {
    Runtime runtime;
    std::vector<int> order;
    // Each closure takes i by value, since it runs long after the loop has moved on. Posting only
    // queues the work, so order is touched by the main thread alone.
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            runtime.mainThreadQueue().Post([&order, i] { order.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(order.empty());
    // Work posted by running work waits for the next frame, so a task that posts itself again
    // cannot keep a frame from ending. The first frame gives 0, 1, 2 and the second adds 99.
    runtime.mainThreadQueue().Post(
        [&] { runtime.mainThreadQueue().Post([&] { order.push_back(99); }); });
    runtime.Frame();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    runtime.Frame();
    EXPECT_EQ(order.back(), 99) << "posted while draining: next frame";
}

// The screen counts as watched while a press lasts or a KeepAwake lives, and for two
// seconds of real time after: a paused game (time scale 0) lets go all the same.
TEST(Runtime, PlayerWatchesWhileAPressOrAHoldLastsAndTwoSecondsAfter) {
    ScriptedEventSource events;
    SimulatedClock clock;
    Runtime runtime(&events, nullptr, nullptr, clock);
    // The linger in frames, at 60 frames a second.
    const int linger = static_cast<int>(Runtime::kWatchLinger * 60);
    runtime.Frame();
    EXPECT_FALSE(runtime.playerWatching());

    events.Down({0, 0});
    testing::RunFrames(runtime, 600);
    EXPECT_TRUE(runtime.playerWatching()) << "a press ten seconds long";
    // Game time is stopped before the release, so only real time can bring the linger to its end.
    Time::SetTimeScale(0.0f);
    events.Up({0, 0});
    testing::RunFrames(runtime, linger - 1);
    EXPECT_TRUE(runtime.playerWatching()) << "just under two seconds after the release";
    // From linger - 1 to linger + 1 frames. The boundary frame itself is not tested, as rounding
    // in the summed time could tip it either way.
    testing::RunFrames(runtime, 2);
    EXPECT_FALSE(runtime.playerWatching());
    // Needed for the holds below: they wait in game time and would never end at scale 0.
    Time::SetTimeScale(1.0f);

    // A routine's hold ends with it, and with its stop.
    auto holds = [](float seconds) -> Routine {
        // Lives in the coroutine's frame, so it is released when the routine returns and also when
        // a suspended routine is destroyed by a stop.
        const KeepAwake awake;
        co_await WaitForSeconds(seconds);
    };
    runtime.StartRoutine(holds(3.0f));
    // The hold lasts 3 s, or 180 frames, so frame 170 is still inside it. The next run covers the
    // last 10 frames, the linger and one more.
    testing::RunFrames(runtime, 170);
    EXPECT_TRUE(runtime.playerWatching());
    testing::RunFrames(runtime, 10 + linger + 1);
    EXPECT_FALSE(runtime.playerWatching()) << "two seconds after the routine ended";
    const RoutineId stopped = runtime.StartRoutine(holds(100.0f));
    runtime.Frame();
    EXPECT_TRUE(KeepAwake::Held());
    // The hold is gone as soon as Stop returns, with no further frame needed.
    runtime.routines().Stop(stopped);
    EXPECT_FALSE(KeepAwake::Held());

    // A copy is a hold of its own.
    std::optional<KeepAwake> first(std::in_place);
    std::optional<KeepAwake> second = first;
    first.reset();
    EXPECT_TRUE(KeepAwake::Held());
    second.reset();
    EXPECT_FALSE(KeepAwake::Held());
}

TEST(Time, ClockScaleStallsAndFrameCount) {
    Runtime runtime;
    testing::RunFrames(runtime, 60);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::timeAsDouble(), 1.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1 / 60.0f);
    Time::SetTimeScale(0.5f);
    runtime.Frame();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1 / 120.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1 / 60.0f);
    // Real time counts all 61 frames in full, although the last one added only half a frame of
    // game time.
    EXPECT_NEAR(Time::unscaledTimeAsDouble(), 61 / 60.0, 1e-9);
    // A negative scale becomes 0, so game time never runs backwards.
    Time::SetTimeScale(-3);
    EXPECT_EQ(Time::timeScale(), 0);

    // Driven directly, without a runtime. A frame of 5 s is cut to kMaxDeltaTime for game time,
    // while real time reports all of it.
    Time stalled;
    stalled.BeginFrame(5.0);
    EXPECT_FLOAT_EQ(stalled.gameDelta(), static_cast<float>(Time::kMaxDeltaTime));
    EXPECT_FLOAT_EQ(stalled.realDelta(), 5.0f);
    int steps = 0;
    // Each call that returns true uses up one owed step; false ends the frame's fixed steps, here
    // because the cap is reached.
    while (stalled.TakeFixedStep())
        ++steps;
    EXPECT_EQ(steps, Time::kMaxFixedStepsPerFrame) << "a stall does not owe endless steps";
}

TEST(Random, SeededDrawsRepeatAndStayInRange) {
    Random a(1234);
    Random b(1234);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int n = a.Range(70, 100);
        // Both generators must make the same calls in the same order, because every draw moves the
        // engine on.
        ASSERT_EQ(n, b.Range(70, 100));
        ASSERT_GE(n, 70);
        ASSERT_LT(n, 100) << "the upper end is excluded";
        seen.insert(n);
        const float x = a.Range(0.5f, 1.0f);
        ASSERT_EQ(x, b.Range(0.5f, 1.0f));
        ASSERT_GE(x, 0.5f);
        ASSERT_LE(x, 1.0f);
    }
    // The values 70 to 99 make 30. The fixed seed makes this outcome the same on every run.
    EXPECT_EQ(seen.size(), 30u) << "every value of the range comes up";
    // An empty or reversed range gives its lower bound: (5, 5) and (5, 2) both yield 5.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
    EXPECT_EQ(a.Range(-2, -1), -2);
}

// A seeded game must draw the same pictures with any standard library: the draws are pinned
// here, and where the standard library is libstdc++ (whose draws the golden runs were made
// with) they equal its uniform_int_distribution over the same engine, for every kind of span.
TEST(Random, IntegerDrawsAreTheSameWithEveryStandardLibrary) {
    Random pinned(5);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i)
        draws.push_back(pinned.Range(0, 10));
    EXPECT_EQ(draws, (std::vector<int>{2, 0, 8, 8, 2, 3, 9, 9}));

#if defined(__GLIBCXX__)
    // Held in 64 bits because hi - lo can exceed an int: from INT_MIN to INT_MAX it is 4294967295.
    const std::int64_t spans[][2] = {{0, 1},
                                     {0, 2},
                                     {0, 3},
                                     {70, 100},
                                     {-5, 7},
                                     {0, 1000},
                                     {0, 1 << 20},
                                     {0, 1000003},
                                     {0, INT_MAX},
                                     {-1, INT_MAX},
                                     {INT_MIN, INT_MAX},
                                     {INT_MIN, 0},
                                     {INT_MIN, 1 << 30}};
    for (const auto& [lo, hi] : spans) {
        for (std::uint32_t seed : {1u, 5u, 20240611u}) {
            Random mine(seed);
            std::mt19937 engine(seed);
            // This distribution includes its upper end, hence the - 1: for 70..100 it draws
            // offsets 0 to 29, which are added to lo below.
            std::uniform_int_distribution<std::uint32_t> standard(
                0, static_cast<std::uint32_t>(hi - lo - 1));
            // A long run also checks that both use up equally many engine values per draw; one
            // extra would shift all later results.
            for (int i = 0; i < 2000; ++i) {
                const int draw = mine.Range(static_cast<int>(lo), static_cast<int>(hi));
                ASSERT_EQ(draw, lo + standard(engine)) << lo << ".." << hi << " seed " << seed;
            }
        }
    }
#endif
}

// Plays nothing and keeps the volume of each one-shot that reaches the back end, so a test sees
// both how many arrived and how loud they were.
struct CountingAudio final : Audio {
    std::vector<float> volumes;
    AudioClip Add(std::string, Samples) override { return AudioClip{0}; }
    void PlayOneShot(AudioClip, float volume) override { volumes.push_back(volume); }
    int PlayedCount() const override { return static_cast<int>(volumes.size()); }
    void SetVolume(float) override {}
    float Volume() const override { return 1; }
};

TEST(AudioSource, PlaysThroughTheBackEndUnlessMutedOrHeadless) {
    // Audio and clock are declared outside the inner scope so that they outlive the runtime that
    // uses them.
    CountingAudio audio;
    SimulatedClock clock;
    {
        Runtime runtime(nullptr, nullptr, &audio, clock);
        AudioSource* source = GameObject::Create("sound")->AddComponent<AudioSource>();
        source->volume = 0.5f;
        EXPECT_TRUE(source->PlayOneShot(AudioClip{0}, 0.8f));
        EXPECT_FALSE(source->PlayOneShot(AudioClip{}, 1)) << "no clip, no sound";
        source->mute = true;
        EXPECT_FALSE(source->PlayOneShot(AudioClip{0}));
    }
    // Only the first of the three calls got through; its volume is the source's 0.5 times the
    // call's 0.8, which is 0.4.
    ASSERT_EQ(audio.volumes.size(), 1u);
    EXPECT_FLOAT_EQ(audio.volumes[0], 0.4f);
    // A runtime without an audio back end refuses the sound instead of failing.
    Runtime headless;
    EXPECT_FALSE(GameObject::Create("s")->AddComponent<AudioSource>()->PlayOneShot(AudioClip{0}));
}

}  // namespace
}  // namespace platform
