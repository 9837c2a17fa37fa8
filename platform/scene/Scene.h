#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;

// One loaded (or loading) scene: a named list of root objects. Its objects are active in
// the hierarchy only while the scene is loaded, so a scene built over several frames stays
// asleep (no Awake, no drawing) until it is activated.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    GameObject* GetRoot(int index) const { return roots_[index].get(); }

    // An inactive root made on first use, to hold templates: an object created under it is
    // active itself but not in the hierarchy, so it neither wakes nor draws, while its
    // copies (Instantiate under an active parent) do.
    GameObject* TemplateRoot();

private:
    friend class GameObject;
    friend class SceneManager;

    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
    GameObject* templates_ = nullptr;
};

}  // namespace platform
