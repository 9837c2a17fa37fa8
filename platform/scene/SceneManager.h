#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/AsyncOperation.h"
#include "platform/scene/Scene.h"

namespace platform {

class Component;
class GameObject;

// Scenes by name, each made by builder functions registered at start-up (in app/).
// The static functions act on the current runtime's scene manager.
//
// A load replaces every loaded scene except the persistent one (objects kept with
// DontDestroyOnLoad): their objects are destroyed, then the new scene's objects get Awake
// and OnEnable in hierarchy order. LoadScene takes effect at the start of the next frame
// (never under the feet of the component that asked); LoadSceneAsync builds one stage per
// frame, starting with the next one.
class SceneManager {
public:
    // A builder fills the new scene: objects it creates without a parent become its roots.
    using Builder = std::function<void(Scene&)>;
    // A stage that may take several frames (waiting on work done elsewhere): it runs once
    // per frame until it returns true.
    using Step = std::function<bool(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    // Several stages, built one per frame by an asynchronous load (all at once otherwise).
    static void Register(const std::string& name, std::vector<Builder> stages);
    // Stages that say when they are done; a direct load runs each until it is.
    static void RegisterSteps(const std::string& name, std::vector<Step> steps);
    // The scenes by build index, for the loads that name a scene by its index.
    static void SetBuildOrder(std::vector<std::string> names);
    // The scene at that build index, or "" when there is none.
    static std::string SceneNameAt(int buildIndex);
    static bool IsRegistered(const std::string& name);
    // False (with a log line) for an unknown name.
    static bool LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene& GetActiveScene();
    // The scene of objects kept across loads; always loaded.
    static Scene& PersistentScene();

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void RegisterScene(const std::string& name, std::vector<Builder> stages);
    void RegisterSceneSteps(const std::string& name, std::vector<Step> steps);
    bool RequestLoad(const std::string& name);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(const std::string& name);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Where parentless new objects go: the scene being built, else the active scene.
    Scene& creationScene() { return building_ ? *building_ : *active_; }
    void KeepAcrossLoads(GameObject* object);

    // The loaded scenes in walk order: the active scene, then the persistent one.
    template <class F>
    void ForEachLoadedScene(F&& f) {
        f(*active_);
        f(*persistent_);
    }

    // Runtime steps: pending loads and build stages at the start of a frame; the memory of
    // destroyed objects at its end; everything when the runtime closes.
    void ApplyPendingLoads();
    void Bury(std::unique_ptr<GameObject> object);
    void Bury(std::unique_ptr<Component> component);
    void FreeDestroyed();
    void DestroyAll();

private:
    struct Pending {
        std::string name;
        std::unique_ptr<Scene> scene;
        std::size_t stagesDone = 0;
        std::shared_ptr<AsyncOperation> operation;
    };

    void RunStage(Pending& pending);
    void Activate(std::unique_ptr<Scene> scene);
    static void DestroyRoots(Scene& scene);

    std::map<std::string, std::vector<Step>> builders_;
    std::vector<std::string> buildOrder_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    Scene* building_ = nullptr;
    std::string pendingLoad_;
    std::unique_ptr<Pending> async_;
    std::vector<std::unique_ptr<GameObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
};

}  // namespace platform
