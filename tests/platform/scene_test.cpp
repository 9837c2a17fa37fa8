/*
 * Checks how scenes are registered, loaded at once or in the background, and replaced, and what
 * outlives a load. Scenes are registered under a name as builder steps, and a load request only
 * takes effect when the runtime runs a frame. Recorder components write their life-cycle calls to
 * a shared journal, which shows the order of teardown and waking. The last tests follow a
 * singleton through creation, scene loads, duplicates and destruction.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestKit.h"
#include "platform/scene/PersistentSingleton.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"

namespace platform {
namespace {

using testing::Journal;
using testing::Recorder;
using Lines = std::vector<std::string>;

struct SceneFixture : ::testing::Test {
    // Declared before the runtime and so destroyed after it, which keeps the journal valid if
    // recorders report while the runtime is torn down.
    Journal journal;
    Runtime runtime;
    void SetUp() override {
        SceneManager::Register("LoadingScene", [this](Scene&) {
            GameObject::Create("loader")->AddComponent<Recorder>(&journal, "loader");
        });
        // Kestrel builds in four stages, one per frame when loaded in the background.
        std::vector<SceneManager::Builder> stages;
        for (int i = 0; i < 4; ++i) {
            // The number is captured by value, because the stage runs long after this loop has
            // ended.
            stages.push_back([this, i](Scene&) {
                GameObject::Create("part" + std::to_string(i))
                    ->AddComponent<Recorder>(&journal, "part" + std::to_string(i));
            });
        }
        SceneManager::Register("Kestrel", std::move(stages));
    }
};

TEST_F(SceneFixture, LoadSceneReplacesTheSceneAtTheNextFrame) {
    ASSERT_TRUE(SceneManager::LoadScene("LoadingScene"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled") << "not before the next frame";
    runtime.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "LoadingScene");
    EXPECT_NE(GameObject::Find("loader"), nullptr);
    GameObject* kept = GameObject::Create("kept");
    // Moves the object out of the active scene, so it is not among the four roots counted after
    // the load.
    Object::DontDestroyOnLoad(kept);
    journal.lines.clear();

    ASSERT_TRUE(SceneManager::LoadScene("Kestrel"));
    runtime.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Kestrel");
    EXPECT_EQ(GameObject::Find("loader"), nullptr);
    EXPECT_EQ(GameObject::Find("kept"), kept) << "DontDestroyOnLoad survives the load";
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 4);
    // The old scene is taken down completely before the first part is built. Each part then wakes
    // and is enabled before the next one is created.
    const Lines expected{"loader:OnDisable", "loader:OnDestroy", "part0:Awake", "part0:OnEnable",
                         "part1:Awake",      "part1:OnEnable",   "part2:Awake", "part2:OnEnable",
                         "part3:Awake",      "part3:OnEnable"};
    // Two lines of teardown and four times two of waking make ten; whatever the frame logs
    // afterwards is left out.
    const Lines head(journal.lines.begin(), journal.lines.begin() + 10);
    EXPECT_EQ(head, expected);
}

TEST_F(SceneFixture, UnknownSceneIsRefused) {
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // A refused background load still returns an operation, one that is both done and failed, so
    // callers can ask it without a null check.
    auto operation = SceneManager::LoadSceneAsync("Nowhere");
    ASSERT_NE(operation, nullptr);
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(operation->failed());
    runtime.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
}

TEST_F(SceneFixture, AsyncLoadBuildsAStagePerFrameAndHoldsAtNineTenths) {
    auto operation = SceneManager::LoadSceneAsync("Kestrel");
    // Holds the finished scene back: building goes on, but the switch waits until this is true
    // again.
    operation->allowSceneActivation = false;
    std::vector<float> progress;
    for (int frame = 0; frame < 6; ++frame) {
        runtime.Frame();
        progress.push_back(operation->progress());
    }
    // Building accounts for the first 0.9 of the progress. One of four stages gives 0.225, all
    // four give 0.9, and it stays there while activation is held.
    EXPECT_THAT(progress,
                ::testing::Pointwise(::testing::FloatEq(),
                                     std::vector<float>{0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(operation->isDone());
    EXPECT_TRUE(journal.lines.empty()) << "a scene being built stays asleep";
    // Objects of a scene still being built are not found by name, though all four parts exist by
    // now.
    EXPECT_EQ(GameObject::Find("part0"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");

    operation->allowSceneActivation = true;
    runtime.Frame();
    EXPECT_TRUE(operation->isDone());
    EXPECT_FLOAT_EQ(operation->progress(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Kestrel");
    EXPECT_EQ(journal.Only("Start").size(), 4u) << "activated scenes start in the same frame";
}

TEST_F(SceneFixture, AStepThatIsNotDoneRunsAgainAndHoldsTheLoadBack) {
    // The middle step waits for work done elsewhere: it is done on its third try.
    int tries = 0;
    // A step returns whether it is done; false makes it run again before any later step gets its
    // turn.
    SceneManager::RegisterSteps("Waiting", {
                                               [](Scene&) { return true; },
                                               [&tries](Scene&) { return ++tries == 3; },
                                               [](Scene&) {
                                                   GameObject::Create("built");
                                                   return true;
                                               },
                                           });
    auto operation = SceneManager::LoadSceneAsync("Waiting");
    std::vector<float> progress;
    for (int frame = 0; frame < 5; ++frame) {
        runtime.Frame();
        progress.push_back(operation->progress());
    }
    // Three steps are worth 0.3 each. Frame 1 finishes the first, frames 2 to 4 are the three
    // tries of the second, and frame 5 finishes the third.
    EXPECT_THAT(progress, ::testing::Pointwise(::testing::FloatEq(),
                                               std::vector<float>{0.3f, 0.3f, 0.3f, 0.6f, 0.9f}));
    EXPECT_EQ(tries, 3);
    // The sixth frame switches scenes, since activation was not held back here.
    runtime.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Waiting");

    // A direct load runs every step until it is done, within the one frame.
    tries = 0;
    SceneManager::LoadScene("Waiting");
    runtime.Frame();
    EXPECT_EQ(tries, 3);
    EXPECT_NE(GameObject::Find("built"), nullptr);
}

TEST_F(SceneFixture, ScenesByBuildIndex) {
    SceneManager::SetBuildOrder({"LoadingScene", "Kestrel"});
    EXPECT_EQ(SceneManager::SceneNameAt(1), "Kestrel");
    // An index outside the build order gives an empty name, at either end.
    EXPECT_EQ(SceneManager::SceneNameAt(2), "");
    EXPECT_EQ(SceneManager::SceneNameAt(-1), "");
    auto missing = SceneManager::LoadSceneAsync(5);
    EXPECT_TRUE(missing->failed());
    EXPECT_TRUE(missing->isDone());
    // The failed request before this one does not count as a running load, so this one is
    // accepted.
    auto found = SceneManager::LoadSceneAsync(1);
    EXPECT_FALSE(found->failed());
    EXPECT_EQ(found->sceneName(), "Kestrel");
}

TEST_F(SceneFixture, SecondAsyncLoadWhileOneRunsIsRefused) {
    auto first = SceneManager::LoadSceneAsync("Kestrel");
    auto second = SceneManager::LoadSceneAsync("LoadingScene");
    EXPECT_TRUE(second->failed());
    // Four frames for Kestrel's stages and one to activate it.
    testing::RunFrames(runtime, 5);
    EXPECT_TRUE(first->isDone());
    EXPECT_FALSE(first->failed());
}

TEST_F(SceneFixture, TemplatesNeitherWakeNorShowUntilCopied) {
    SceneManager::Register("Templated", [this](Scene& scene) {
        GameObject* templ = GameObject::Create("cellTemplate", scene.TemplateRoot());
        templ->AddComponent<Recorder>(&journal, "template");
        GameObject* board = GameObject::Create("board");
        board->AddComponent<Recorder>(&journal, "board");
        // The copy takes the recorder and its label along, so "template:Awake" in the journal
        // comes from the copy.
        Object::Instantiate(*templ, board);
    });
    SceneManager::LoadScene("Templated");
    runtime.Frame();
    EXPECT_EQ(journal.Only("Awake"), (Lines{"board:Awake", "template:Awake"}))
        << "only the copy under the board wakes, after the board";
    // Two objects carry this name, and the lookup gives the copy under the board, not the original
    // under the template root.
    EXPECT_EQ(GameObject::Find("cellTemplate")->parent()->name, "board");
}

// Counts its own set-ups, so a test can tell an instance that was reused from one that was made
// anew.
struct Manager : PersistentSingleton<Manager> {
    int loads = 0;
    void AwakeSingleton() override { ++loads; }
};

TEST_F(SceneFixture, PersistentSingletonCreatesWhenMissingAndSurvivesLoads) {
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(first->loads, 1);
    // An instance made on demand sits in the persistent scene, which is why the load below leaves
    // it alone.
    EXPECT_EQ(first->gameObject().scene(), &SceneManager::PersistentScene());
    SceneManager::LoadScene("LoadingScene");
    runtime.Frame();
    EXPECT_EQ(Manager::Instance(), first);
}

TEST_F(SceneFixture, LaterDuplicateRemovesItsComponentButKeepsItsObject) {
    // A handle rather than a plain pointer, so that the check after the load can ask whether the
    // first manager is still alive.
    Handle<Manager> kept = Manager::Instance();
    SceneManager::Register("WithManager", [](Scene&) {
        GameObject* holder = GameObject::Create("holder");
        holder->AddComponent<Manager>();
    });
    SceneManager::LoadScene("WithManager");
    runtime.Frame();
    GameObject* holder = GameObject::Find("holder");
    ASSERT_NE(holder, nullptr) << "the duplicate's object stays";
    // Only the duplicate component goes. Its object stays in the loaded scene and is not moved to
    // the persistent one.
    EXPECT_EQ(holder->GetComponent<Manager>(), nullptr);
    EXPECT_EQ(holder->scene(), &SceneManager::GetActiveScene());
    EXPECT_TRUE(kept);
    EXPECT_EQ(Manager::Instance(), kept.get());
}

TEST_F(SceneFixture, DestroyedSingletonIsFoundAgainOrRemade) {
    Manager* first = Manager::Instance();
    Object::Destroy(&first->gameObject());
    // Recorded only reports the known instance, whereas Instance would make a new one and hide
    // that the first is gone.
    EXPECT_EQ(Manager::Recorded(), nullptr);
    Manager* second = Manager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(Handle<Manager>(second), Handle<Manager>());
    // A count of 1 shows a newly made manager that was set up once.
    EXPECT_EQ(second->loads, 1);
}

TEST_F(SceneFixture, FirstSceneInstanceIsRecordedAndKept) {
    SceneManager::Register("WithManager",
                           [](Scene&) { GameObject::Create("holder")->AddComponent<Manager>(); });
    SceneManager::LoadScene("WithManager");
    runtime.Frame();
    Manager* found = Manager::Instance();
    ASSERT_NE(found, nullptr);
    // The name proves that the scene's own manager was taken, not a new one made by Instance; its
    // whole object has moved to the persistent scene.
    EXPECT_EQ(found->gameObject().name, "holder");
    EXPECT_EQ(found->gameObject().scene(), &SceneManager::PersistentScene());
}

}  // namespace
}  // namespace platform
