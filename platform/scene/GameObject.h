#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Affine2D.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace platform {

class Scene;

// A node of the scene tree: a name, a local transform (position, rotation about z in
// degrees counter-clockwise, scale), a rect size (what UI components draw and hit-test,
// centred on the position), an active flag and components. Sibling order is draw order:
// later siblings draw on top. Children and components are owned by their object; roots are
// owned by their scene. Create objects with GameObject::Create, never with new.
class GameObject final : public Object {
public:
    // A new, empty object under parent, or a root of the scene being built (inside a scene
    // builder) or else of the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;

    std::string name;
    Vec3 localPosition;
    float localRotation = 0.0f;
    Vec3 localScale{1, 1, 1};
    Vec2 size;
    // Drawn after everything else, over every scene's objects, while set (the dragged piece
    // over the item row and the advert banner). Hit testing and order are unchanged.
    bool drawOnTop = false;
    // With its whole subtree, only ever changes for looks (drifting clouds, a twinkle, a
    // pulse): a window may show a frame in which nothing else changed at a lower rate.
    bool decoration = false;

    void SetLocalScale(float uniform) { localScale = {uniform, uniform, uniform}; }

    // World values (world = canvas units).
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;
    Affine2D worldMatrix() const;
    Affine2D localMatrix() const {
        return Affine2D::Local(localPosition, localRotation, localScale);
    }
    Vec3 TransformPoint(Vec3 local) const { return worldMatrix().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    // Moves the object under parent (null: a root of its scene). With worldPositionStays the
    // world position, rotation and scale are kept, otherwise the local ones. Refused (false)
    // when parent is this object or below it, or is destroyed.
    bool SetParent(GameObject* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const { return children_[index].get(); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    GameObject* root();
    Scene* scene() const;
    // A direct child by name (active or not), or null.
    GameObject* FindChild(std::string_view childName) const;
    // The first object of that name below this one, depth first (active or not), or null.
    GameObject* FindDeep(std::string_view objectName) const;
    // The first active object of that name in the loaded scenes, or null.
    static GameObject* Find(std::string_view objectName);

    // Activation.
    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    // Components. AddComponent runs Awake and OnEnable at once when the object is active in
    // the hierarchy, so pass settings through T's constructor, or add to an inactive
    // object (or inside a scene builder) and set fields before it is activated.
    template <class T, class... Args>
    requires std::derived_from<T, Component> T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    // This object first, then its subtree depth first; inactive objects only on request.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (const auto& child : children_)
            child->GetComponentsInChildren(out, includeInactive);
    }
    int componentCount() const { return static_cast<int>(components_.size()); }
    Component* GetComponentAt(int index) const { return components_[index].get(); }

    // Changes whenever a child is added, removed, reordered, activated or deactivated;
    // layout groups compare it to know when to lay out again.
    std::uint32_t childrenVersion() const { return childrenVersion_; }
    // Changes whenever any object or component, in any scene, is added, removed, moved,
    // reordered, activated, deactivated, enabled, disabled or destroyed, and at every scene
    // activation: the runtime keeps its lists of components until it changes.
    static std::uint64_t hierarchyVersion() { return hierarchyVersion_; }

private:
    friend class Component;
    friend class Object;
    friend class Scene;
    friend class SceneManager;
    friend class Runtime;

    GameObject() = default;

    void AttachComponent(std::unique_ptr<Component> component);
    bool ParentActive() const;
    void UpdateActive();
    std::unique_ptr<GameObject> Detach();
    void Adopt(std::unique_ptr<GameObject> child);
    static void AdoptRoot(Scene& scene, std::unique_ptr<GameObject> root);
    static void DestroyObject(GameObject* object);
    static void DestroyComponent(Component* component);
    std::unique_ptr<GameObject> CloneTree(CloneMap& map) const;
    void RemapTree(const CloneMap& map);
    void MarkDying();
    void RunDestroyTree();
    void KillTree();
    static GameObject* InstantiateTree(const GameObject& original, GameObject* parent,
                                       CloneMap& map);
    void Touch() { ++childrenVersion_; }
    static void TouchHierarchy() { ++hierarchyVersion_; }
    static Component* FindLoadedComponent(bool (*matches)(const Component*));

    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // roots only
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dying_ = false;
    std::uint32_t childrenVersion_ = 0;
    static inline std::uint64_t hierarchyVersion_ = 0;
};

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy_;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
requires std::derived_from<T, Component> T* Object::Instantiate(const T& original,
                                                                GameObject* parent) {
    CloneMap map;
    if (!GameObject::InstantiateTree(original.gameObject(), parent, map)) return nullptr;
    return static_cast<T*>(map.Map(static_cast<const Object*>(&original)));
}

template <class T>
T* Object::FindObjectOfType() {
    Component* found = GameObject::FindLoadedComponent(
        [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
    return dynamic_cast<T*>(found);
}

}  // namespace platform
