/*
 * Checks how clips are sampled and how Animation and Animator apply them to an object's scale and
 * transparency. Components are stepped frame by frame at 60 frames a second, so a frame count
 * stands for a time in the clip. The clips are tested both alone and on objects in a running
 * scene.
 */
#include <gtest/gtest.h>

#include "SceneTestKit.h"
#include "platform/motion/Animation.h"
#include "platform/motion/AnimationClip.h"
#include "platform/motion/Animator.h"
#include "platform/scene/Runtime.h"
#include "platform/widgets/Image.h"

namespace platform {
namespace {

// The leading colons are needed: inside namespace platform, testing means platform::testing from
// the test kit. The runtime comes first because the members after it create objects in its scene.
struct CellFixture : ::testing::Test {
    Runtime runtime;
    GameObject* cell = GameObject::Create("cell");
    Image* image = cell->AddComponent<Image>(Sprite{2});
    Animation* animation = cell->AddComponent<Animation>();
    void SetUp() override { animation->AddClip("Eat", AnimationClip::Eat()); }
};

TEST_F(CellFixture, EatShrinksAndFadesTheCellAway) {
    ASSERT_TRUE(animation->Play("Eat"));
    EXPECT_TRUE(animation->IsPlaying("Eat"));
    testing::RunFrames(runtime, 12);  // 0.2 s: on the way down
    EXPECT_LT(cell->localScale.x, 1);
    EXPECT_GT(cell->localScale.x, 0);
    EXPECT_LT(image->color.a, 1);
    testing::RunFrames(runtime, 6);  // 0.3 s: the end
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(image->color.a, 0) << "the cell stays invisible";
    EXPECT_EQ(cell->localScale, (Vec3{1, 1, 1})) << "and keeps its size for the next piece";
}

TEST_F(CellFixture, StopMidwayPutsTheScaleBackAndUnknownClipsAreRefused) {
    animation->Play("Eat");
    testing::RunFrames(runtime, 9);
    // Nine frames are 0.15 s, half of the clip, so the scale has to be put back by Stop() itself.
    animation->Stop();
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(cell->localScale, (Vec3{1, 1, 1}));
    EXPECT_FALSE(animation->Play("Dance"));
}

TEST_F(CellFixture, InactiveObjectPausesItsClip) {
    animation->Play("Eat");
    runtime.Frame();
    const float t = animation->clipTime();
    cell->SetActive(false);
    // 30 frames are 0.5 s, longer than the whole clip of 0.3 s, yet its time must not move.
    testing::RunFrames(runtime, 30);
    EXPECT_FLOAT_EQ(animation->clipTime(), t);
    EXPECT_TRUE(animation->IsPlaying());
}

TEST(AnimationClip, SamplesLinearlyAndHoldsTheEnds) {
    AnimationClip clip;
    // The keys are added out of order and must be sorted by time: 0, 2, 1 at 0, 0.5 and 1. At 0.25
    // the scale is halfway from 0 to 2, which is 1; at 0.75 it is halfway from 2 to 1, which is
    // 1.5.
    clip.AddScaleKey(0.5f, 2).AddScaleKey(0, 0).AddScaleKey(1, 1);
    EXPECT_FLOAT_EQ(clip.length(), 1);
    EXPECT_FLOAT_EQ(clip.ScaleAt(-1), 0);
    EXPECT_FLOAT_EQ(clip.ScaleAt(0.25f), 1);
    EXPECT_FLOAT_EQ(clip.ScaleAt(0.75f), 1.5f);
    EXPECT_FLOAT_EQ(clip.ScaleAt(4), 1);
    EXPECT_FALSE(clip.hasAlpha());
}

TEST(Animator, PlaysTheClipOfANamedState) {
    Runtime runtime;
    GameObject* title = GameObject::Create("title");
    title->SetLocalScale(2);
    auto grow = std::make_shared<AnimationClip>();
    grow->AddScaleKey(0, 0).AddScaleKey(0.5f, 1);
    Animator* animator = title->AddComponent<Animator>();
    animator->AddState("SettingStartAni", grow);
    EXPECT_FALSE(animator->Play("Missing"));
    ASSERT_TRUE(animator->Play("SettingStartAni"));
    EXPECT_EQ(animator->currentState(), "SettingStartAni");
    // The first key is applied by Play() itself, before any frame, so the title does not flash at
    // full size.
    EXPECT_FLOAT_EQ(title->localScale.x, 0);
    testing::RunFrames(runtime, 15);
    // 15 frames are 0.25 s, where the clip gives 0.5; times the starting scale of 2, that is 1.
    EXPECT_NEAR(title->localScale.x, 1, 1e-4);
    testing::RunFrames(runtime, 30);
    EXPECT_FLOAT_EQ(title->localScale.x, 2) << "ends on its last key, a factor of the start";
    EXPECT_FALSE(animator->IsPlaying());
}

}  // namespace
}  // namespace platform
