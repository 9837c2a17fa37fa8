/*
 * Pins down in which frame a routine starts, resumes and ends. Teller components append lines such
 * as "end@1" to one story owned by the fixture, and each test starts routines, advances the
 * runtime frame by frame and compares that story. A frame lasts 1/60 s of real time here, so waits
 * in seconds turn into exact frame numbers. The later tests cover what ends a routine early and
 * where the end of a frame falls among the other steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestKit.h"
#include "platform/motion/Tweens.h"
#include "platform/routines/Wait.h"
#include "platform/scene/Runtime.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;

// A component whose routines tell their story into `story`, with the frame number.
struct Teller : Cloneable<Teller> {
    // Not owned, and must be set before the first routine starts, because Say writes through it
    // unchecked.
    Lines* story = nullptr;
    void Say(const std::string& what) {
        story->push_back(what + "@" + std::to_string(Time::frameCount()));
    }
    Routine AfterWait(Wait wait) {
        Say("begin");
        co_await wait;
        Say("end");
    }
    Routine Inner() {
        Say("inner");
        co_await NextFrame();
        Say("inner done");
    }
    Routine Outer() {
        Say("outer");
        // Inner begins within this same step, and Outer goes on in the very frame Inner ends, so
        // "inner done" and "outer done" carry the same number.
        co_await Inner();
        Say("outer done");
        co_await NextFrame();
        Say("outer end");
    }
    Routine Forever() {
        // Has no end of its own, so only a stop, a deactivation or the owner's destruction can
        // finish it.
        for (;;) {
            Say("tick");
            co_await NextFrame();
        }
    }
    Routine DeactivateSelf() {
        Say("before");
        gameObject().SetActive(false);
        // Deactivation does not unwind a running coroutine: the code up to the next co_await still
        // runs, and nothing after it.
        Say("still in this step");
        co_await NextFrame();
        Say("never");
    }
};

struct RoutineFixture : ::testing::Test {
    // Declared before the runtime and so destroyed after it: the components' story pointers stay
    // valid for as long as the runtime lives.
    Lines story;
    Runtime runtime;
    Teller* teller = nullptr;
    void SetUp() override {
        teller = GameObject::Create("teller")->AddComponent<Teller>();
        teller->story = &story;
    }
};

TEST_F(RoutineFixture, StartingRunsAtOnceUpToTheFirstWait) {
    teller->StartRoutine(teller->AfterWait(NextFrame()));
    EXPECT_EQ(story, (Lines{"begin@0"}));
    runtime.Frame();
    EXPECT_EQ(story, (Lines{"begin@0", "end@1"}));
    EXPECT_EQ(teller->runningRoutines(), 0);
}

// Waiting 0.5 s with the game at half speed: game time needs twice the frames.
struct WaitCase {
    const char* name;
    Wait wait;
    float timeScale;
    // The first frame in which the wait is over. At scale 0.5 a frame adds 1/120 s of game time,
    // so 0.5 s takes 60 frames.
    int endFrame;
};

class WaitTimes : public RoutineFixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTimes, ResumeInTheFrameTheirTimeHasPassed) {
    const WaitCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    teller->StartRoutine(teller->AfterWait(c.wait));
    // Stops one frame short of the end. With endFrame 1 this runs no frame at all and only checks
    // that the routine did not end at once.
    testing::RunFrames(runtime, c.endFrame - 1);
    EXPECT_EQ(story.size(), 1u) << "not yet at frame " << c.endFrame - 1;
    runtime.Frame();
    EXPECT_EQ(story, (Lines{"begin@0", "end@" + std::to_string(c.endFrame)}));
}

// The name becomes part of the test's name, so it has to be unique and free of spaces. The paused
// case still ends at frame 15, since 0.25 s of real time is 15 frames whatever the scale.
INSTANTIATE_TEST_SUITE_P(
    Routine, WaitTimes,
    ::testing::Values(WaitCase{"game_normal", WaitForSeconds(0.5f), 1.0f, 30},
                      WaitCase{"game_half_speed", WaitForSeconds(0.5f), 0.5f, 60},
                      WaitCase{"real_half_speed", WaitForSecondsRealtime(0.5f), 0.5f, 30},
                      WaitCase{"real_paused_game", WaitForSecondsRealtime(0.25f), 0.0f, 15},
                      WaitCase{"tiny_wait_is_one_frame", WaitForSeconds(0.00001f), 1.0f, 1},
                      WaitCase{"zero_wait_is_one_frame", WaitForSeconds(0.0f), 1.0f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineFixture, GameTimeWaitNeverEndsWhileTimeIsStopped) {
    Time::SetTimeScale(0.0f);
    teller->StartRoutine(teller->AfterWait(WaitForSeconds(0.1f)));
    testing::RunFrames(runtime, 120);
    EXPECT_EQ(story.size(), 1u);
    Time::SetTimeScale(1.0f);
    // The 120 stopped frames added no game time, so the whole 0.1 s is still owed: six frames at
    // 1/60 s, ending in frame 126.
    testing::RunFrames(runtime, 6);
    EXPECT_EQ(story.back(), "end@126");
}

TEST_F(RoutineFixture, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    teller->StartRoutine(teller->Outer());
    testing::RunFrames(runtime, 3);
    EXPECT_EQ(story, (Lines{"outer@0", "inner@0", "inner done@1", "outer done@1", "outer end@2"}));
}

TEST_F(RoutineFixture, DeactivatingTheObjectEndsItsRoutinesAtTheNextWait) {
    teller->StartRoutine(teller->Forever());
    runtime.Frame();
    teller->gameObject().SetActive(false);
    // The count drops at once, without waiting for another frame.
    EXPECT_EQ(teller->runningRoutines(), 0);
    testing::RunFrames(runtime, 3);
    teller->gameObject().SetActive(true);
    runtime.Frame();
    EXPECT_EQ(story, (Lines{"tick@0", "tick@1"})) << "a reactivated object does not resume it";
}

TEST_F(RoutineFixture, RoutineDeactivatingItsOwnObjectFinishesItsStepOnly) {
    teller->StartRoutine(teller->DeactivateSelf());
    testing::RunFrames(runtime, 2);
    EXPECT_EQ(story, (Lines{"before@0", "still in this step@0"}));
    EXPECT_EQ(runtime.routines().count(), 0);
}

TEST_F(RoutineFixture, DestroyingTheOwnerOrStoppingEndsRoutines) {
    const RoutineId first = teller->StartRoutine(teller->Forever());
    // Left alone this would write "end" at frame 60; the 70 frames run below go past that, so its
    // absence proves the routine is gone.
    teller->StartRoutine(teller->AfterWait(WaitForSeconds(1)));
    EXPECT_EQ(runtime.routines().count(), 2);
    teller->StopRoutine(first);
    EXPECT_FALSE(runtime.routines().IsRunning(first));
    EXPECT_EQ(runtime.routines().count(), 1);
    Object::Destroy(&teller->gameObject());
    EXPECT_EQ(runtime.routines().count(), 0);
    testing::RunFrames(runtime, 70);
    EXPECT_EQ(story, (Lines{"tick@0", "begin@0"}));
}

TEST_F(RoutineFixture, StopAllRoutinesLeavesOtherComponentsAlone) {
    Teller* other = GameObject::Create("other")->AddComponent<Teller>();
    other->story = &story;
    teller->StartRoutine(teller->Forever());
    other->StartRoutine(other->AfterWait(NextFrame()));
    teller->StopAllRoutines();
    runtime.Frame();
    EXPECT_EQ(story, (Lines{"tick@0", "begin@0", "end@1"}));
}

TEST_F(RoutineFixture, RefusedOnAnInactiveObject) {
    teller->gameObject().SetActive(false);
    // A refused start returns id 0. The story stays empty because calling Forever() only creates
    // the coroutine; its body first runs when it is started.
    EXPECT_EQ(teller->StartRoutine(teller->Forever()), 0u);
    EXPECT_TRUE(story.empty());
}

TEST_F(RoutineFixture, EndOfFrameRunsAfterTweensAndBeforeTheNextFrame) {
    GameObject& object = teller->gameObject();
    struct Probe : Cloneable<Probe> {
        Lines* story;
        void Update() override { story->push_back("update@" + std::to_string(Time::frameCount())); }
    };
    object.AddComponent<Probe>()->story = &story;
    // The tween lasts exactly one frame, so y is already 100 when the end of frame 1 is reached.
    DoMoveY(object, 100, 1.0f / 60.0f).SetEase(Ease::Linear);
    // The pointers are passed as parameters, which are copied into the coroutine's own frame.
    // Captures would live in the temporary lambda, which is gone before the routine resumes.
    runtime.StartRoutine([](Lines* out, GameObject* o) -> Routine {
        co_await EndOfFrame();
        out->push_back("end of frame@" + std::to_string(Time::frameCount()) +
                       " y=" + std::to_string(static_cast<int>(o->position().y)));
        // A second wait for the end of the frame is not met by the pass already under way; it
        // resumes in frame 2.
        co_await EndOfFrame();
        out->push_back("end of frame@" + std::to_string(Time::frameCount()));
    }(&story, &object));
    testing::RunFrames(runtime, 2);
    EXPECT_EQ(story, (Lines{"update@1", "end of frame@1 y=100", "update@2", "end of frame@2"}));
}

}  // namespace
}  // namespace platform
