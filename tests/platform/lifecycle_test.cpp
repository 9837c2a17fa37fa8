/*
 * Pins down when components wake, start, update, disable and die, how transforms and sibling order
 * react to moves, what a copy takes from its template, and when handles read empty. In the life
 * cycle tests Recorder components write "tag:Event" lines into a Journal, and the test steps the
 * Runtime with Frame and compares the lines. The Journal is declared before the Runtime, so it is
 * destroyed after it and recorders keep a valid target throughout. The hierarchy and handle tests
 * check return values directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestKit.h"
#include "platform/input/ScriptedEventSource.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/widgets/Image.h"

namespace platform {
namespace {

using testing::Journal;
using testing::Recorder;
using Lines = std::vector<std::string>;

TEST(LifeCycle, AddedToActiveObjectWakesAtOnceAndStartsNextFrame) {
    Journal journal;
    Runtime runtime;
    GameObject* object = GameObject::Create("a");
    object->AddComponent<Recorder>(&journal, "a");
    // Both calls happen inside AddComponent, before any frame has run.
    EXPECT_EQ(journal.lines, (Lines{"a:Awake", "a:OnEnable"}));
    runtime.Frame();
    runtime.Frame();
    // Start shows up once over two frames. FixedUpdate is filtered out because fixed steps follow
    // game time, not frames, so their number here is beside the point.
    EXPECT_EQ(journal.Without("FixedUpdate"),
              (Lines{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
}

TEST(LifeCycle, AllStartsOfAFrameRunBeforeItsUpdatesInHierarchyOrder) {
    Journal journal;
    Runtime runtime;
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root);
    GameObject* second = GameObject::Create("second");
    // Components are added in the reverse of the expected order, so the result can only come from
    // the hierarchy: root, its child, then the next root.
    second->AddComponent<Recorder>(&journal, "second");
    child->AddComponent<Recorder>(&journal, "child");
    root->AddComponent<Recorder>(&journal, "root");
    // Drops the Awake and OnEnable lines that AddComponent has already written.
    journal.lines.clear();
    runtime.Frame();
    EXPECT_EQ(journal.lines, (Lines{"root:Start", "child:Start", "second:Start", "root:Update",
                                    "child:Update", "second:Update"}));
}

TEST(LifeCycle, SceneBuilderSetsFieldsBeforeAwake) {
    Runtime runtime;
    struct Sized : Cloneable<Sized> {
        // -1 means Awake has not run yet; Awake replaces it with the width it finds.
        float seen = -1;
        void Awake() override { seen = gameObject().size.x; }
    };
    Handle<Sized> sized;
    // The builder captures this test's locals by reference, so it may only run while they are
    // alive.
    SceneManager::Register("Built", [&](Scene&) {
        GameObject* object = GameObject::Create("sized");
        sized = object->AddComponent<Sized>();
        EXPECT_EQ(sized->seen, -1) << "no Awake while the scene is being built";
        // Set after AddComponent, yet Awake must read 96 and not the width the object had when the
        // component was added.
        object->size = {96, 96};
    });
    ASSERT_TRUE(SceneManager::LoadScene("Built"));
    // The check comes after a frame, so it holds whether Awake ran during LoadScene or in the
    // frame that follows.
    runtime.Frame();
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->seen, 96);
}

TEST(LifeCycle, ActivationAndDeactivationReachTheWholeSubtree) {
    Journal journal;
    Runtime runtime;
    GameObject* root = GameObject::Create("root");
    // Switched off before it has a child or a component, so both recorders are added asleep.
    root->SetActive(false);
    GameObject* child = GameObject::Create("child", root);
    root->AddComponent<Recorder>(&journal, "root");
    child->AddComponent<Recorder>(&journal, "child");
    EXPECT_TRUE(journal.lines.empty()) << "nothing wakes below an inactive object";
    // The child's own flag stays true; activeInHierarchy also depends on the ancestors, and the
    // root is off.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    root->SetActive(true);
    // On first activation each object gets Awake and OnEnable together, the parent before its
    // child.
    EXPECT_EQ(journal.lines,
              (Lines{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}));
    journal.lines.clear();
    root->SetActive(false);
    EXPECT_EQ(journal.lines, (Lines{"root:OnDisable", "child:OnDisable"}));
    journal.lines.clear();
    runtime.Frame();
    EXPECT_TRUE(journal.lines.empty()) << "inactive components neither start nor update";
    root->SetActive(true);
    runtime.Frame();
    // Awake is not repeated on the second activation. Start appears only now because the one
    // earlier frame ran while the tree was inactive.
    EXPECT_EQ(journal.Without("FixedUpdate"),
              (Lines{"root:OnEnable", "child:OnEnable", "root:Start", "child:Start", "root:Update",
                     "child:Update"}));
}

TEST(LifeCycle, DisabledComponentAwakesButNeitherEnablesNorUpdates) {
    Journal journal;
    Runtime runtime;
    GameObject* object = GameObject::Create("a");
    object->SetActive(false);
    Recorder* recorder = object->AddComponent<Recorder>(&journal, "a");
    // Disabled while the object is still inactive, so Awake has not run and the flag is in place
    // when the object wakes.
    recorder->SetEnabled(false);
    object->SetActive(true);
    runtime.Frame();
    // Awake depends on the object alone; OnEnable, Start and Update also wait for the component to
    // be enabled.
    EXPECT_EQ(journal.lines, (Lines{"a:Awake"}));
    recorder->SetEnabled(true);
    runtime.Frame();
    EXPECT_EQ(journal.Without("FixedUpdate"),
              (Lines{"a:Awake", "a:OnEnable", "a:Start", "a:Update"}));
}

TEST(LifeCycle, DestroyTakesEffectAtOnceAndEmptiesHandles) {
    Journal journal;
    Runtime runtime;
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root);
    Handle<Recorder> rootRecorder = root->AddComponent<Recorder>(&journal, "root");
    Handle<Recorder> childRecorder = child->AddComponent<Recorder>(&journal, "child");
    Handle<GameObject> childHandle = child;
    runtime.Frame();
    journal.lines.clear();

    Object::Destroy(root);
    // Two passes: the whole subtree is disabled before the first OnDestroy, and each pass goes
    // from parent to child.
    EXPECT_EQ(journal.lines,
              (Lines{"root:OnDisable", "child:OnDisable", "root:OnDestroy", "child:OnDestroy"}));
    EXPECT_FALSE(rootRecorder);
    EXPECT_FALSE(childRecorder);
    EXPECT_FALSE(childHandle);
    // Lookups and the root count no longer see the object, although no frame has run since
    // Destroy.
    EXPECT_EQ(GameObject::Find("root"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
    journal.lines.clear();
    runtime.Frame();
    EXPECT_TRUE(journal.lines.empty());
    Object::Destroy(childHandle);  // a dead handle is ignored
}

TEST(LifeCycle, ComponentDestroyingItsOwnObjectFromUpdateIsSafe) {
    Journal journal;
    Runtime runtime;
    struct SelfDestroy : Cloneable<SelfDestroy> {
        int updates = 0;
        void Update() override {
            ++updates;
            Object::Destroy(&gameObject());
            ++updates;  // still inside the destroyed object's call: memory is kept
        }
    };
    // Created before "later", so its removal happens in the middle of the frame, ahead of an
    // object that still has to be updated.
    GameObject* doomed = GameObject::Create("doomed");
    doomed->AddComponent<SelfDestroy>();
    GameObject* later = GameObject::Create("later");
    later->AddComponent<Recorder>(&journal, "later");
    runtime.Frame();
    runtime.Frame();
    // One Update for each of the two frames: removing an earlier root must not make the loop skip
    // the next one.
    EXPECT_EQ(journal.Only("Update").size(), 2u) << "the rest of the frame goes on";
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
}

TEST(LifeCycle, DestroyingOneComponentLeavesItsObject) {
    Journal journal;
    Runtime runtime;
    GameObject* object = GameObject::Create("a");
    Recorder* first = object->AddComponent<Recorder>(&journal, "first");
    object->AddComponent<Recorder>(&journal, "second");
    journal.lines.clear();
    Object::Destroy(first);
    EXPECT_EQ(journal.lines, (Lines{"first:OnDisable", "first:OnDestroy"}));
    EXPECT_EQ(object->componentCount(), 1);
    // The lookup finds the survivor; before the destruction the object held two recorders.
    EXPECT_EQ(object->GetComponent<Recorder>()->tag(), "second");
}

TEST(LifeCycle, FixedUpdateRunsFiftyTimesPerSecondOfGameTime) {
    Journal journal;
    Runtime runtime;
    GameObject::Create("a")->AddComponent<Recorder>(&journal, "a");
    testing::RunFrames(runtime, 60);
    // Sixty frames make one second of game time, and a step of 0.02 s fits into it 50 times.
    EXPECT_EQ(journal.Only("FixedUpdate").size(), 50u);
    journal.lines.clear();
    Time::SetTimeScale(0.5f);
    testing::RunFrames(runtime, 60);
    // At half speed the same sixty frames cover 0.5 s of game time, hence 25 steps.
    EXPECT_EQ(journal.Only("FixedUpdate").size(), 25u);
}

TEST(LifeCycle, PauseAndResumeReachActiveComponentsOnlyOnChange) {
    Journal journal;
    // The event source and the clock are declared before the Runtime that is given them, so they
    // outlive it.
    ScriptedEventSource events;
    SimulatedClock clock;
    Runtime runtime(&events, nullptr, nullptr, clock);
    GameObject::Create("on")->AddComponent<Recorder>(&journal, "on");
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Recorder>(&journal, "off");
    off->SetActive(false);
    runtime.Frame();
    journal.lines.clear();
    events.Push({PlatformEvent::Type::AppPause, {}});
    // A second pause in the same frame changes nothing, so it must not produce a second Pause
    // line.
    events.Push({PlatformEvent::Type::AppPause, {}});
    // Closes the first scripted frame: both pauses belong to the next Frame call, and the resume
    // waits for the one after.
    events.EndFrame();
    events.Push({PlatformEvent::Type::AppResume, {}});
    runtime.Frame();
    EXPECT_EQ(journal.Only("Pause"), (Lines{"on:Pause"}));
    EXPECT_TRUE(runtime.paused());
    // A paused runtime still has to read events, otherwise the resume could never reach it.
    runtime.Frame();
    EXPECT_EQ(journal.Only("Resume"), (Lines{"on:Resume"}));
    EXPECT_FALSE(runtime.paused());
}

TEST(Hierarchy, WorldTransformsComposeThroughParents) {
    Runtime runtime;
    GameObject* parent = GameObject::Create("parent");
    parent->localPosition = {100, 50, 0};
    parent->localRotation = 90;
    parent->SetLocalScale(2);
    GameObject* child = GameObject::Create("child", parent);
    child->localPosition = {10, 0, 0};
    // The parent's scale, rotation and position apply in that order: (10, 0) doubled is (20, 0),
    // turned by 90 degrees it is (0, 20), and moved by (100, 50) it is (100, 70).
    const Vec3 world = child->position();
    EXPECT_NEAR(world.x, 100, 1e-4);
    EXPECT_NEAR(world.y, 70, 1e-4);
    EXPECT_FLOAT_EQ(child->rotation(), 90);
    EXPECT_EQ(child->lossyScale(), (Vec3{2, 2, 2}));

    // SetPosition takes a world position and works back to the local one: the offset (-100, -50)
    // turned by -90 degrees is (-50, 100), and halved it is (-25, 50).
    child->SetPosition({0, 0, 0});
    EXPECT_NEAR(child->position().x, 0, 1e-4);
    EXPECT_NEAR(child->position().y, 0, 1e-4);
    EXPECT_NEAR(child->localPosition.x, -25, 1e-4);
    EXPECT_NEAR(child->localPosition.y, 50, 1e-4);
}

TEST(Hierarchy, SetParentKeepsWorldOrLocalValuesAndRefusesCycles) {
    Runtime runtime;
    GameObject* a = GameObject::Create("a");
    a->localPosition = {100, 0, 0};
    a->SetLocalScale(2);
    GameObject* b = GameObject::Create("b");
    b->localPosition = {50, 50, 0};

    // By default the world placement is kept and the local values are recomputed: x becomes (50 -
    // 100) / 2 = -25 and the scale 1 / 2 = 0.5.
    ASSERT_TRUE(b->SetParent(a));
    EXPECT_NEAR(b->position().x, 50, 1e-4);
    EXPECT_NEAR(b->localPosition.x, -25, 1e-4);
    EXPECT_FLOAT_EQ(b->localScale.x, 0.5f);
    EXPECT_EQ(a->GetChild(0), b);

    GameObject* c = GameObject::Create("c");
    c->localPosition = {10, 0, 0};
    // With false the local values are kept, so the object moves in the world: 100 + 2 * 10 = 120.
    ASSERT_TRUE(c->SetParent(a, false));
    EXPECT_NEAR(c->position().x, 120, 1e-4);

    // Refusals are reported by the return value. A cycle would leave the hierarchy without a root
    // to walk from.
    EXPECT_FALSE(a->SetParent(b)) << "a cannot go under its own child";
    EXPECT_FALSE(a->SetParent(a));
    // A null parent makes b a root again, and its world position survives: 100 + 2 * -25 = 50.
    ASSERT_TRUE(b->SetParent(nullptr));
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_NEAR(b->position().x, 50, 1e-4);
}

TEST(Hierarchy, SiblingOrderAndFinding) {
    Runtime runtime;
    GameObject* root = GameObject::Create("root");
    GameObject* first = GameObject::Create("first", root);
    GameObject* second = GameObject::Create("second", root);
    GameObject* deep = GameObject::Create("deep", second);
    // Moving second to the front pushes first from index 0 to 1; setting first to index 0 reverses
    // that.
    second->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), second);
    EXPECT_EQ(first->GetSiblingIndex(), 1);
    first->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), first);

    EXPECT_EQ(root->FindChild("second"), second);
    EXPECT_EQ(root->FindChild("deep"), nullptr) << "FindChild looks at direct children only";
    EXPECT_EQ(root->FindDeep("deep"), deep);
    EXPECT_EQ(GameObject::Find("deep"), deep);
    second->SetActive(false);
    EXPECT_EQ(GameObject::Find("deep"), nullptr) << "Find sees active objects only";
    // Unlike Find, FindDeep still reaches objects below an inactive parent.
    EXPECT_EQ(root->FindDeep("deep"), deep);
}

// A cell-like template whose component points at parts of its own subtree.
struct Cell : Cloneable<Cell> {
    Handle<Image> image;
    Handle<GameObject> chil;
    Handle<GameObject> board;  // outside the template: stays as it is
    // Each handle is passed through the map: one that points into the template is switched to the
    // matching part of the copy. A handle field left out here would keep pointing at the template.
    void RemapReferences(const CloneMap& map) override {
        map.Remap(image);
        map.Remap(chil);
        map.Remap(board);
    }
};

TEST(Instantiate, DeepCopiesChildrenAndComponentsAndRemapsInnerHandles) {
    Journal journal;
    Runtime runtime;
    GameObject* board = GameObject::Create("board");
    GameObject* templ = GameObject::Create("cell", SceneManager::GetActiveScene().TemplateRoot());
    templ->localScale = {0, 0, 0};
    templ->size = {94, 94};
    Cell* cell = templ->AddComponent<Cell>();
    cell->image = templ->AddComponent<Image>(Sprite{3}, Color::Clear());
    GameObject* fly = GameObject::Create("chil", templ);
    fly->SetActive(false);
    fly->AddComponent<Recorder>(&journal, "chil");
    templ->AddComponent<Recorder>(&journal, "cell");
    cell->chil = fly;
    cell->board = board;
    EXPECT_TRUE(journal.lines.empty()) << "a template under the template root does not wake";

    // Takes a component but copies its whole object with the subtree, and returns the copy's
    // matching component. The board is active, so the copy wakes within this call.
    Cell* copy = Object::Instantiate(*cell, board);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, cell);
    GameObject& made = copy->gameObject();
    EXPECT_EQ(made.parent(), board);
    EXPECT_EQ(made.name, "cell");
    EXPECT_EQ(made.size, (Vec2{94, 94}));
    EXPECT_EQ(made.localScale, (Vec3{0, 0, 0}));
    EXPECT_TRUE(made.activeInHierarchy());
    // The expected targets are fetched from the copy itself, which proves that the handles no
    // longer lead into the template.
    EXPECT_EQ(copy->image.get(), made.GetComponent<Image>());
    EXPECT_EQ(copy->image->sprite, (Sprite{3}));
    ASSERT_EQ(made.childCount(), 1);
    EXPECT_EQ(copy->chil.get(), made.GetChild(0));
    EXPECT_FALSE(copy->chil->activeSelf());
    EXPECT_EQ(copy->board.get(), board);
    // The copied recorder keeps its tag and journal, so its lines arrive here under the template's
    // tag.
    EXPECT_EQ(journal.lines, (Lines{"cell:Awake", "cell:OnEnable"}))
        << "the inactive child of the copy stays asleep";

    copy->image->color = Color::White();
    EXPECT_EQ(cell->image->color, Color::Clear()) << "copies share nothing with the template";
}

TEST(Handle, ReadsEmptyAfterDestroyAndComparesByTarget) {
    Runtime runtime;
    GameObject* object = GameObject::Create("a");
    Image* image = object->AddComponent<Image>();
    Handle<Image> a = image;
    Handle<Graphic> asGraphic = a;
    // The requested type is checked against the real object: an Image is a Component, but not a
    // Cell.
    Handle<Component> viaComponent = image->handle<Component>();
    EXPECT_TRUE(a);
    EXPECT_TRUE(a == image);
    EXPECT_TRUE(asGraphic.get() == image);
    EXPECT_EQ(viaComponent.get(), image);
    EXPECT_FALSE(image->handle<Cell>()) << "a handle of the wrong type is empty";
    Handle<Image> none;
    EXPECT_TRUE(none == nullptr);
    EXPECT_FALSE(a == none);

    // Destroys the owner, not the image; handles to its components must empty as well.
    Object::Destroy(object);
    EXPECT_FALSE(a);
    EXPECT_FALSE(asGraphic);
    EXPECT_TRUE(a == none) << "a destroyed target reads as empty";
    // Checked again after a frame, so the handle has to stay empty and not just read so right
    // after Destroy.
    runtime.Frame();
    EXPECT_EQ(a.get(), nullptr);
}

}  // namespace
}  // namespace platform
