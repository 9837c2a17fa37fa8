/*
 * Starts tweens on a scene object, steps a Runtime frame by frame and checks where the property
 * stands on the way and at the end. A frame is 1/60 s, so 30 frames are half of a one-second
 * tween, and the frame counts in the tests follow from that. Two parameterized suites cover single
 * properties and turns. The other tests cover what happens between tweens and their surroundings:
 * two on one property, destroyed targets, paths, stopped time, kills, delays and waiting routines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneTestKit.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Runtime.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace platform {
namespace {

// Members are built in the order they are declared, so the runtime exists before Create makes the
// object. Keep it first.
struct TweenFixture : ::testing::Test {
    Runtime runtime;
    GameObject* object = GameObject::Create("target");
};

// Out-quad at the middle of a tween: 1 − (1 − ½)² = ¾ of the way.
constexpr float kOutQuadHalf = 0.75f;

// begin is not applied by the test: it has to match what start sets, or the object's default where
// start sets nothing, as with the scale of 1 in scale_axes.
struct PropertyCase {
    const char* name;
    std::function<void(GameObject&)> start;  // starts a 1 s tween
    std::function<float(GameObject&)> read;  // the property
    float begin;
    float end;
};

class TweenProperties : public TweenFixture, public ::testing::WithParamInterface<PropertyCase> {};

// The cases set no ease, so this also pins out-quad as the default. For local_move_y the middle is
// 40 + (-60 - 40) x 0.75 = -35, where a linear tween would stand at -10.
TEST_P(TweenProperties, EaseOutQuadMidwayAndLandExactlyOnTheEnd) {
    const PropertyCase& c = GetParam();
    c.start(*object);
    testing::RunFrames(runtime, 30);
    EXPECT_NEAR(c.read(*object), c.begin + (c.end - c.begin) * kOutQuadHalf, 1e-3);
    testing::RunFrames(runtime, 30);
    // EXPECT_EQ on floats is meant: the last step has to give the end value itself, not an
    // interpolation that comes close to it.
    EXPECT_EQ(c.read(*object), c.end) << "exactly, not within a rounding";
    EXPECT_EQ(runtime.tweens().activeCount(), 0);
    testing::RunFrames(runtime, 5);
    EXPECT_FLOAT_EQ(c.read(*object), c.end) << "a finished tween leaves its target alone";
}

// Adds the image on first use and finds the same one afterwards, so start and read of a case work
// on one component.
Image& ImageOf(GameObject& o) {
    Image* image = o.GetComponent<Image>();
    return image ? *image : *o.AddComponent<Image>();
}

INSTANTIATE_TEST_SUITE_P(
    Tween, TweenProperties,
    ::testing::Values(PropertyCase{"move_x",
                                   [](GameObject& o) {
                                       DoMove(o, {200, 0, 0}, 1);
                                   },
                                   [](GameObject& o) { return o.position().x; }, 0, 200},
                      PropertyCase{"local_move_y",
                                   [](GameObject& o) {
                                       o.localPosition = {0, 40, 0};
                                       DoLocalMove(o, {0, -60, 0}, 1);
                                   },
                                   [](GameObject& o) { return o.localPosition.y; }, 40, -60},
                      PropertyCase{"move_y_keeps_x",
                                   [](GameObject& o) {
                                       o.localPosition = {7, 10, 0};
                                       DoMoveY(o, 110, 1);
                                   },
                                   [](GameObject& o) {
                                       // One float has to report on both axes. If x is no longer
                                       // exactly 7, a million is added to y, which fails every
                                       // comparison.
                                       return o.position().y + (o.position().x == 7 ? 0 : 1e6f);
                                   },
                                   10, 110},
                      PropertyCase{"scale_uniform",
                                   [](GameObject& o) {
                                       o.SetLocalScale(0);
                                       DoScale(o, 1.2f, 1);
                                   },
                                   [](GameObject& o) { return o.localScale.y; }, 0, 1.2f},
                      PropertyCase{"scale_axes",
                                   [](GameObject& o) {
                                       // The axes get different targets and y is the one that
                                       // changes: midway it is 1 + 2 x 0.75 = 2.5.
                                       DoScale(o, Vec3{1, 3, 1}, 1);
                                   },
                                   [](GameObject& o) { return o.localScale.y; }, 1, 3},
                      PropertyCase{"color_alpha",
                                   [](GameObject& o) {
                                       ImageOf(o).color = {1, 1, 1, 1};
                                       DoColor(ImageOf(o), {1, 1, 1, 0.4f}, 1);
                                   },
                                   [](GameObject& o) { return ImageOf(o).color.a; }, 1, 0.4f},
                      PropertyCase{"fill",
                                   [](GameObject& o) {
                                       ImageOf(o).fillAmount = 0;
                                       DoFill(ImageOf(o), 1, 1);
                                   },
                                   [](GameObject& o) { return ImageOf(o).fillAmount; }, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// midway is the raw number in localRotation, not brought into 0 to 360: from 350 to 10 it is 360,
// not 0.
struct TurnCase {
    float from;
    float to;
    float midway;  // halfway through a linear turn
};

class ShorterTurns : public TweenFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(ShorterTurns, RotateTheShorterWayAndEndOnTheAskedAngle) {
    const TurnCase& c = GetParam();
    object->localRotation = c.from;
    // Linear, so that half the time is half the turn.
    DoRotate(*object, c.to, 1).SetEase(Ease::Linear);
    testing::RunFrames(runtime, 30);
    EXPECT_NEAR(object->localRotation, c.midway, 1e-3);
    testing::RunFrames(runtime, 30);
    // The asked number is what must be left at the end, not an equal angle: from 350 the turn runs
    // up towards 370, yet the rotation ends as 10.
    EXPECT_FLOAT_EQ(object->localRotation, c.to);
}

// Worked through: 0 to -270 is a quarter turn forwards, so midway is 45. 0 to 300 goes 60 back, by
// way of -30. -180 and 180 are the same direction, so nothing turns and only the number changes at
// the end.
INSTANTIATE_TEST_SUITE_P(Tween, ShorterTurns,
                         ::testing::Values(TurnCase{0, 90, 45}, TurnCase{350, 10, 360},
                                           TurnCase{10, 350, 0}, TurnCase{0, -270, 45},
                                           TurnCase{0, 300, -30}, TurnCase{-180, 180, -180}));

TEST_F(TweenFixture, DestroyedTargetIsNeverTouchedAndGetsNoCompletion) {
    bool completed = false;
    // The handle outlives the object and turns false once it is destroyed. The raw pointer must
    // not be used after Destroy, so the last check goes through the handle.
    Handle<GameObject> watched = object;
    DoScale(object, 2, 0.5f).OnComplete([&] { completed = true; });
    // One frame first, so that the tween is already running when its target goes.
    runtime.Frame();
    Object::Destroy(object);
    testing::RunFrames(runtime, 60);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(watched);
    EXPECT_EQ(runtime.tweens().activeCount(), 0);
    EXPECT_FALSE(DoScale(watched, 1, 1).IsActive()) << "a dead target starts nothing";
}

TEST_F(TweenFixture, DestroyedGraphicDropsItsColourTween) {
    Text* text = object->AddComponent<Text>("+13");
    text->color = {1, 1, 1, 0};
    DoColor(text, {1, 1, 1, 1}, 0.2f);
    // Only the component is destroyed and its game object lives on: the tween hangs on the Text it
    // colours.
    Object::Destroy(text);
    testing::RunFrames(runtime, 20);
    EXPECT_EQ(runtime.tweens().activeCount(), 0);
}

TEST_F(TweenFixture, LaterTweenOnTheSamePropertyWinsEachFrame) {
    DoScale(object, 5, 1).SetEase(Ease::Linear);
    DoScale(object, 0, 0.5f).SetEase(Ease::Linear);
    // The later one starts from where the first left the scale in the same tick.
    const float secondFrom = 1 + 4 / 60.0f;
    // Both tweens write the scale each frame, the later one last. It starts from 1 + 4/60 =
    // 1.0667, and half-way through its 30 frames stands at 0.5333, whatever the first has written.
    testing::RunFrames(runtime, 15);
    EXPECT_NEAR(object->localScale.x, secondFrom * 0.5f, 1e-4);
    testing::RunFrames(runtime, 15);
    EXPECT_FLOAT_EQ(object->localScale.x, 0) << "the later one ended here";
    runtime.Frame();
    // The first tween ran on underneath all the while: at frame 31 of 60 it puts the scale at 1 +
    // 4 x 31/60 = 3.0667.
    EXPECT_NEAR(object->localScale.x, 1 + 4 * 31 / 60.0f, 1e-3) << "then the first goes on";
}

TEST_F(TweenFixture, BlendableColourTweensAddTheirChanges) {
    Image* image = object->AddComponent<Image>();
    image->color = {0, 0, 0, 1};
    // Each tween adds only its own change from the starting colour: this one red +1, the next blue
    // +1 and alpha -1. Plain colour tweens would overwrite each other, and red would be lost.
    DoBlendableColor(image, {1, 0, 0, 1}, 1).SetEase(Ease::Linear);
    DoBlendableColor(image, {0, 0, 1, 0}, 1).SetEase(Ease::Linear);
    testing::RunFrames(runtime, 30);
    EXPECT_NEAR(image->color.r, 0.5f, 1e-3);
    EXPECT_NEAR(image->color.b, 0.5f, 1e-3);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-3);
    testing::RunFrames(runtime, 30);
    EXPECT_NEAR(image->color.r, 1, 1e-4);
    EXPECT_NEAR(image->color.b, 1, 1e-4);
    EXPECT_NEAR(image->color.a, 0, 1e-4);
}

TEST_F(TweenFixture, PathRunsStraightSegmentsAtAnEvenSpeedFromWhereItStands) {
    object->localPosition = {0, -100, 0};
    // The starting position is not in the list but counts as the beginning of the path: 100 units
    // up to the origin, then 100 to the right.
    DoPath(object, {{0, 0, 0}, {100, 0, 0}}, 1).SetEase(Ease::Linear);
    testing::RunFrames(runtime, 15);  // a quarter of 200 units: still on the first leg
    EXPECT_NEAR(object->position().x, 0, 1e-3);
    EXPECT_NEAR(object->position().y, -50, 1e-3);
    testing::RunFrames(runtime, 30);  // three quarters: half-way along the second leg
    EXPECT_NEAR(object->position().x, 50, 1e-3);
    EXPECT_NEAR(object->position().y, 0, 1e-3);
    testing::RunFrames(runtime, 15);
    EXPECT_EQ(object->position(), (Vec3{100, 0, 0}));
}

TEST_F(TweenFixture, LocalPathFollowsLocalPositionsUnderAMovedParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->localPosition = {500, 500, 0};
    // With false the object keeps its local numbers under the new parent, so the path starts from
    // a local zero.
    object->SetParent(parent, false);
    DoPath(object, {{0, 150, 0}, {-50, -400, 0}}, 0.7f, PathSpace::Local);
    // 42 frames are the whole 0.7 s. In the world the end lies at (450, 100), so a path run in
    // world space would miss the local numbers checked here.
    testing::RunFrames(runtime, 42);
    EXPECT_EQ(object->localPosition, (Vec3{-50, -400, 0}));
}

TEST_F(TweenFixture, UnscaledTweenRunsWhileGameTimeIsStopped) {
    Time::SetTimeScale(0);
    DoScale(object, 2, 0.5f).SetUnscaledTime().SetEase(Ease::Linear);
    GameObject* frozen = GameObject::Create("frozen");
    // The control: the same scaling without SetUnscaledTime, which must not move while the time
    // scale is 0.
    DoScale(frozen, 2, 0.5f);
    testing::RunFrames(runtime, 30);
    EXPECT_FLOAT_EQ(object->localScale.x, 2);
    EXPECT_FLOAT_EQ(frozen->localScale.x, 1);
}

TEST_F(TweenFixture, OnCompleteKillAndDelay) {
    std::vector<std::string> calls;
    DoMoveY(object, 10, 0.1f).OnComplete([&] { calls.push_back("done"); });
    TweenRef killed = DoScale(object, 3, 1);
    TweenRef jumped =
        DoLocalMove(object, {5, 0, 0}, 1).OnComplete([&] { calls.push_back("jumped"); });
    TweenRef delayed = DoRotate(object, 90, 0.1f).SetDelay(0.5f).SetEase(Ease::Linear);
    // One frame lets the scale tween take a step, so the check further down tells a stop in place
    // from a return to the start.
    runtime.Frame();
    killed.Kill();
    EXPECT_FALSE(killed.IsActive());
    const float scaleWhenKilled = object->localScale.x;
    // Kill(true) puts the target at its end and calls the completion at once. That is why "jumped"
    // comes before "done", whose tween needs six frames.
    jumped.Kill(true);
    EXPECT_EQ(object->localPosition.x, 5);
    testing::RunFrames(runtime, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"jumped", "done"}));
    EXPECT_EQ(object->localScale.x, scaleWhenKilled);
    EXPECT_EQ(object->localRotation, 0) << "still waiting out its delay";
    EXPECT_TRUE(delayed.IsActive());
    // 33 frames in all: 30 for the delay and 3 of the turn's 6, which makes half of 90 degrees.
    testing::RunFrames(runtime, 22);
    EXPECT_NEAR(object->localRotation, 45, 1e-3);
    // DoKill returns how many tweens it stopped: of the four only the turn is left.
    EXPECT_EQ(DoKill(object), 1);
}

TEST_F(TweenFixture, TweenEndsBeforeAnEqualWaitStartedInTheSameFrame) {
    struct Appear : Cloneable<Appear> {
        // -1 is no scale the tween can give, so a wait that never ended fails the test as well.
        float scaleAtWaitEnd = -1;
        void Start() override { StartRoutine(Run()); }
        Routine Run() {
            gameObject().SetLocalScale(0);
            DoScale(gameObject(), 1, 0.3f);
            // The wait is as long as the tween and starts in the same frame. The tween has to take
            // its last step before the routine resumes, or the line below would read a scale just
            // short of 1.
            co_await WaitForSeconds(0.3f);
            scaleAtWaitEnd = gameObject().localScale.x;
        }
    };
    Appear* appear = object->AddComponent<Appear>();
    // 0.3 s is 18 frames, and one more leaves room for the start.
    testing::RunFrames(runtime, 19);
    EXPECT_FLOAT_EQ(appear->scaleAtWaitEnd, 1);
}

}  // namespace
}  // namespace platform
