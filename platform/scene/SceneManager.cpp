/*
 * Builds registered scenes step by step and swaps them in as the active scene. Load calls only
 * leave a request; ApplyPendingLoads, run at the start of Runtime::Frame, does the work, in one go
 * for a direct load and one step a frame for an asynchronous one. Both end in Activate, which
 * empties the old scene before waking the new. A persistent scene beside the active one holds the
 * roots moved by KeepAcrossLoads, and buried objects and components keep their memory until
 * FreeDestroyed.
 */
#include "platform/scene/SceneManager.h"

#include <thread>
#include <utility>

#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Log.h"

namespace platform {

void SceneManager::Register(const std::string& name, Builder builder) {
    std::vector<Builder> stages;
    stages.push_back(std::move(builder));
    Runtime::Current().scenes().RegisterScene(name, std::move(stages));
}

void SceneManager::Register(const std::string& name, std::vector<Builder> stages) {
    Runtime::Current().scenes().RegisterScene(name, std::move(stages));
}

void SceneManager::RegisterSteps(const std::string& name, std::vector<Step> steps) {
    Runtime::Current().scenes().RegisterSceneSteps(name, std::move(steps));
}

void SceneManager::SetBuildOrder(std::vector<std::string> names) {
    Runtime::Current().scenes().buildOrder_ = std::move(names);
}

std::string SceneManager::SceneNameAt(int buildIndex) {
    const std::vector<std::string>& order = Runtime::Current().scenes().buildOrder_;
    // An index out of range gives an empty name, which LoadSceneAsync takes to mean that there is
    // no such scene.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(order.size())) return "";
    return order[static_cast<std::size_t>(buildIndex)];
}

bool SceneManager::IsRegistered(const std::string& name) {
    return Runtime::Current().scenes().builders_.contains(name);
}

bool SceneManager::LoadScene(const std::string& name) {
    return Runtime::Current().scenes().RequestLoad(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return Runtime::Current().scenes().RequestLoadAsync(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    const std::string name = SceneNameAt(buildIndex);
    if (name.empty()) {
        Log::Error("LoadSceneAsync: no scene at build index " + std::to_string(buildIndex));
        // The caller gets an operation that is already done and failed, not null, so code waiting
        // for done does not wait forever.
        auto operation = std::make_shared<AsyncOperation>();
        operation->failed_ = true;
        operation->done_ = true;
        return operation;
    }
    return LoadSceneAsync(name);
}

Scene& SceneManager::GetActiveScene() {
    return Runtime::Current().scenes().activeScene();
}

Scene& SceneManager::PersistentScene() {
    return Runtime::Current().scenes().persistentScene();
}

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    // Both count as loaded from the start, so objects can be active before any scene has been
    // loaded.
    active_->loaded_ = true;
    persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(const std::string& name, std::vector<Builder> stages) {
    std::vector<Step> steps;
    for (Builder& stage : stages) {
        if (!stage) continue;
        // A builder becomes a step that is finished after a single run.
        steps.push_back([stage = std::move(stage)](Scene& scene) {
            stage(scene);
            return true;
        });
    }
    RegisterSceneSteps(name, std::move(steps));
}

void SceneManager::RegisterSceneSteps(const std::string& name, std::vector<Step> steps) {
    std::erase_if(steps, [](const Step& s) { return !s; });
    // A scene with no steps gets one that finishes at once, so an asynchronous load of it still
    // reports 0.9 before activation.
    if (steps.empty()) steps.push_back([](Scene&) { return true; });
    builders_[name] = std::move(steps);
}

bool SceneManager::RequestLoad(const std::string& name) {
    if (!builders_.contains(name)) {
        Log::Error("LoadScene: no scene named \"" + name + "\"");
        return false;
    }
    // A second request before the next frame replaces the first.
    pendingLoad_ = name;
    if (async_) {
        // The direct load wins; the background one ends unfinished.
        async_->operation->failed_ = true;
        async_->operation->done_ = true;
        DestroyRoots(*async_->scene);
        async_.reset();
    }
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::RequestLoadAsync(const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>();
    operation->sceneName_ = name;
    const char* refusal = nullptr;
    if (!builders_.contains(name)) refusal = "no scene of that name";
    // Unlike a direct load, an asynchronous one does not displace another. If both refusals apply,
    // this one is reported.
    if (async_ || !pendingLoad_.empty()) refusal = "another load is in progress";
    if (refusal) {
        Log::Error("LoadSceneAsync \"" + name + "\": " + refusal);
        operation->failed_ = true;
        operation->done_ = true;
        return operation;
    }
    async_ = std::make_unique<Pending>();
    async_->name = name;
    async_->scene = std::make_unique<Scene>(name);
    async_->operation = operation;
    return operation;
}

// Needs stagesDone below the number of steps. A step that returns false is run again on the next
// call, since the count does not move.
void SceneManager::RunStage(Pending& pending) {
    const std::vector<Step>& stages = builders_[pending.name];
    building_ = pending.scene.get();
    const bool done = stages[pending.stagesDone](*pending.scene);
    building_ = nullptr;
    if (done) ++pending.stagesDone;
}

void SceneManager::ApplyPendingLoads() {
    if (!pendingLoad_.empty()) {
        Pending pending;
        // The request is taken out before any step runs, so a load requested by a step is kept for
        // the next frame.
        pending.name = std::move(pendingLoad_);
        pendingLoad_.clear();
        pending.scene = std::make_unique<Scene>(pending.name);
        // A step waiting on other threads gives them the processor between its tries.
        while (pending.stagesDone < builders_[pending.name].size()) {
            const std::size_t before = pending.stagesDone;
            RunStage(pending);
            if (pending.stagesDone == before) std::this_thread::yield();
        }
        Activate(std::move(pending.scene));
        return;
    }
    if (!async_) return;
    const std::size_t total = builders_[async_->name].size();
    if (async_->stagesDone < total) {
        RunStage(*async_);
        // With 2 of 4 steps done this is 0.45, and 0.9 when all are done; 1 is set only after
        // activation.
        async_->operation->progress_ =
            0.9f * static_cast<float>(async_->stagesDone) / static_cast<float>(total);
        return;
    }
    // The finished scene waits here, still asleep, for as many frames as the caller holds it back.
    if (!async_->operation->allowSceneActivation) return;
    std::shared_ptr<AsyncOperation> operation = async_->operation;
    std::unique_ptr<Scene> scene = std::move(async_->scene);
    // Cleared before Activate, so an Awake in the new scene may request another asynchronous load
    // without being refused.
    async_.reset();
    Activate(std::move(scene));
    operation->progress_ = 1.0f;
    operation->done_ = true;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
    // Objects that the old scene's OnDestroy handlers make still land in the old scene.
    while (active_->rootCount() > 0)
        DestroyRoots(*active_);
    std::unique_ptr<Scene> old = std::move(active_);
    active_ = std::move(scene);
    // Set before the roots are woken, because objects are active only in a loaded scene.
    active_->loaded_ = true;
    // The swap changes which objects are in play, so the runtime's cached lists must be seen as
    // stale.
    GameObject::TouchHierarchy();
    // Awake may move roots away (DontDestroyOnLoad), so wake a fixed list.
    std::vector<GameObject*> roots;
    for (const auto& root : active_->roots_)
        roots.push_back(root.get());
    for (GameObject* root : roots) {
        // The Awake of an earlier root may have destroyed this one.
        if (root->alive()) root->UpdateActive();
    }
}

// Goes from the last root to the first, and relies on Destroy taking the root out of roots_ at
// once; otherwise the loop would not end.
void SceneManager::DestroyRoots(Scene& scene) {
    while (!scene.roots_.empty())
        Object::Destroy(scene.roots_.back().get());
}

void SceneManager::KeepAcrossLoads(GameObject* object) {
    // The whole tree moves, so keeping a child keeps its root and siblings as well.
    GameObject* root = object->root();
    if (root->scene_ == persistent_.get()) return;
    std::unique_ptr<GameObject> owned = root->Detach();
    if (!owned) return;
    GameObject::AdoptRoot(*persistent_, std::move(owned));
    root->UpdateActive();
}

// Takes ownership but delays the free, so raw pointers held by passes in progress stay valid until
// FreeDestroyed.
void SceneManager::Bury(std::unique_ptr<GameObject> object) {
    deadObjects_.push_back(std::move(object));
}

void SceneManager::Bury(std::unique_ptr<Component> component) {
    deadComponents_.push_back(std::move(component));
}

void SceneManager::FreeDestroyed() {
    // Freeing runs destructors only; nothing here calls back into the scene.
    while (!deadObjects_.empty() || !deadComponents_.empty()) {
        // Moved into locals that die at the end of each turn; anything buried meanwhile lands in
        // the emptied members and is freed by the next turn.
        std::vector<std::unique_ptr<GameObject>> objects = std::move(deadObjects_);
        std::vector<std::unique_ptr<Component>> components = std::move(deadComponents_);
        deadObjects_.clear();
        deadComponents_.clear();
    }
}

// The persistent scene goes last, so its objects are still there while those of the active scene
// are destroyed. An unfinished asynchronous load is reported as failed.
void SceneManager::DestroyAll() {
    if (async_) {
        async_->operation->failed_ = true;
        async_->operation->done_ = true;
        DestroyRoots(*async_->scene);
        async_.reset();
    }
    pendingLoad_.clear();
    while (active_->rootCount() > 0)
        DestroyRoots(*active_);
    while (persistent_->rootCount() > 0)
        DestroyRoots(*persistent_);
    FreeDestroyed();
}

}  // namespace platform
