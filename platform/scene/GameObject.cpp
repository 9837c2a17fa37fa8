/*
 * Builds, moves, switches, copies and destroys the nodes of the scene tree. A node is owned by its
 * parent's child list or, for a root, by its scene, and moves between them as a unique_ptr through
 * Detach and then Adopt or AdoptRoot. Those three only relink; UpdateActive afterwards works out
 * whether the node is active and runs the component callbacks down the subtree. Destruction marks
 * the subtree, runs the callbacks, empties the handles and only then unlinks the object and buries
 * its memory. Changes to the tree bump a shared version counter.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Log.h"

namespace platform {
namespace {

// The fallback stands in when the divisor is practically zero, so SetParent keeps the old local
// scale under a flattened parent.
float Divide(float value, float by, float fallback) {
    return std::fabs(by) > 1e-12f ? value / by : fallback;
}

// Depth first, parent before children. An inactive object ends the search of its whole subtree,
// since nothing below it can be active.
template <class F>
GameObject* FindActive(GameObject* object, F&& matches) {
    if (!object->activeInHierarchy()) return nullptr;
    if (matches(object)) return object;
    for (int i = 0; i < object->childCount(); ++i) {
        if (GameObject* found = FindActive(object->GetChild(i), matches)) return found;
    }
    return nullptr;
}

}  // namespace

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> owned(new GameObject());
    owned->name = std::move(name);
    GameObject* raw = owned.get();
    if (parent && !parent->dying_) {
        parent->Adopt(std::move(owned));
    } else {
        if (parent) Log::Warning("GameObject \"" + raw->name + "\" made under a destroyed parent");
        AdoptRoot(Runtime::Current().scenes().creationScene(), std::move(owned));
    }
    // Set directly instead of through UpdateActive: the new object has no components or children
    // to notify yet.
    raw->activeInHierarchy_ = raw->activeSelf_ && raw->ParentActive();
    return raw;
}

GameObject::~GameObject() = default;

Vec3 GameObject::position() const {
    return parent_ ? parent_->worldMatrix().Apply(localPosition) : localPosition;
}

void GameObject::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    Vec3 local;
    if (parent_->worldMatrix().ApplyInverse(world, local)) localPosition = local;
}

// Sums the angles up the chain without wrapping: 300 under a parent at 100 gives 400.
float GameObject::rotation() const {
    float total = localRotation;
    for (const GameObject* p = parent_; p; p = p->parent_)
        total += p->localRotation;
    return total;
}

void GameObject::SetRotation(float worldDegrees) {
    localRotation = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
}

// Multiplies each axis up the chain and ignores rotation, so a parent of (2, 1, 1) over a child of
// (3, 3, 1) gives (6, 3, 1).
Vec3 GameObject::lossyScale() const {
    Vec3 scale = localScale;
    for (const GameObject* p = parent_; p; p = p->parent_) {
        scale = {scale.x * p->localScale.x, scale.y * p->localScale.y, scale.z * p->localScale.z};
    }
    return scale;
}

Affine2D GameObject::worldMatrix() const {
    return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    Vec3 local;
    return worldMatrix().ApplyInverse(world, local) ? local : Vec3{};
}

bool GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (dying_) return false;
    // Null means already a root only when a scene holds the object; one with neither parent nor
    // scene falls through and fails at Detach.
    if (parent == parent_ && (parent || scene_)) return true;
    if (parent) {
        if (parent->dying_) return false;
        for (const GameObject* p = parent; p; p = p->parent_) {
            if (p == this) {
                Log::Error("SetParent refused: \"" + name + "\" cannot go under itself");
                return false;
            }
        }
    }
    // World values and the scene must be read now: Detach clears parent_ and scene_, which they
    // are worked out from.
    const Vec3 worldPosition = position();
    const float worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    Scene* home = scene();
    std::unique_ptr<GameObject> owned = Detach();
    if (!owned) return false;
    if (parent) {
        parent->Adopt(std::move(owned));
    } else {
        AdoptRoot(home ? *home : Runtime::Current().scenes().creationScene(), std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // A world scale of 3 under a parent scale of 2 becomes 1.5 locally.
        localScale = {Divide(worldScale.x, parentScale.x, localScale.x),
                      Divide(worldScale.y, parentScale.y, localScale.y),
                      Divide(worldScale.z, parentScale.z, localScale.z)};
    }
    // Comes last, so callbacks run with the object already in its final place.
    UpdateActive();
    return true;
}

int GameObject::GetSiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_ && !scene_) return;
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    const int from = GetSiblingIndex();
    // Out-of-range requests land on an end: the 1 << 30 from SetAsLastSibling becomes size - 1.
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from < 0 || from == to) return;
    TouchHierarchy();
    // Rotating the range shifts the siblings in between by one and keeps their order: moving index
    // 0 to 2 turns A B C D into B C A D.
    if (from < to) {
        std::rotate(siblings.begin() + from, siblings.begin() + from + 1,
                    siblings.begin() + to + 1);
    } else {
        std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
    }
    if (parent_) parent_->Touch();
}

GameObject* GameObject::root() {
    GameObject* top = this;
    while (top->parent_)
        top = top->parent_;
    return top;
}

Scene* GameObject::scene() const {
    const GameObject* top = this;
    while (top->parent_)
        top = top->parent_;
    return top->scene_;
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (const auto& child : children_) {
        if (!child->dying_ && child->name == childName) return child.get();
    }
    return nullptr;
}

GameObject* GameObject::FindDeep(std::string_view objectName) const {
    for (const auto& child : children_) {
        if (child->dying_) continue;
        if (child->name == objectName) return child.get();
        if (GameObject* found = child->FindDeep(objectName)) return found;
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view objectName) {
    GameObject* found = nullptr;
    Runtime::Current().scenes().ForEachLoadedScene([&](Scene& scene) {
        // The visitor cannot stop the walk over the scenes, so found ends the loop in later ones
        // and the first match is kept.
        for (int i = 0; !found && i < scene.rootCount(); ++i) {
            found = FindActive(scene.GetRoot(i),
                               [&](const GameObject* o) { return o->name == objectName; });
        }
    });
    return found;
}

Component* GameObject::FindLoadedComponent(bool (*matches)(const Component*)) {
    Component* found = nullptr;
    Runtime::Current().scenes().ForEachLoadedScene([&](Scene& scene) {
        for (int i = 0; !found && i < scene.rootCount(); ++i) {
            FindActive(scene.GetRoot(i), [&](const GameObject* o) {
                for (const auto& c : o->components_) {
                    if (!c->destroyed_ && matches(c.get())) {
                        found = c.get();
                        return true;
                    }
                }
                return false;
            });
        }
    });
    return found;
}

void GameObject::SetActive(bool active) {
    if (dying_ || activeSelf_ == active) return;
    activeSelf_ = active;
    if (parent_) parent_->Touch();
    UpdateActive();
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    TouchHierarchy();
    // A component added during destruction is never woken; it is marked destroyed at once but
    // stays in the list until its owner is freed.
    if (dying_) {
        raw->destroyed_ = true;
        raw->Kill();
        return;
    }
    if (activeInHierarchy_) raw->RunAwakeAndEnable();
}

bool GameObject::ParentActive() const {
    if (parent_) return parent_->activeInHierarchy_;
    // A root counts as active only while its scene is loaded, so objects built into a scene that
    // is not loaded do not wake yet.
    return scene_ && scene_->loaded_;
}

void GameObject::UpdateActive() {
    const bool now = activeSelf_ && !dying_ && ParentActive();
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    TouchHierarchy();
    // Indexed, with size() read each time, because a callback may add components and invalidate
    // iterators.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (now) {
            c->RunAwakeAndEnable();
        } else {
            c->StopAllRoutines();
            c->RunDisable();
        }
        // A callback may have flipped this object again; that call has handled the rest.
        if (activeInHierarchy_ != now) return;
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->UpdateActive();
}

// Hands ownership to the caller and leaves the object with no parent and no scene. Null when
// nothing owned it. The caller must adopt or bury the result, or the object is freed.
std::unique_ptr<GameObject> GameObject::Detach() {
    TouchHierarchy();
    std::unique_ptr<GameObject> out;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& from) {
        auto it =
            std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
        if (it == from.end()) return;
        out = std::move(*it);
        from.erase(it);
    };
    if (parent_) {
        take(parent_->children_);
        parent_->Touch();
        parent_ = nullptr;
    } else if (scene_) {
        take(scene_->roots_);
        if (scene_->templates_ == this) scene_->templates_ = nullptr;
        scene_ = nullptr;
    }
    return out;
}

// Links only: activeInHierarchy_ may be out of date until the caller sets it or calls
// UpdateActive.
void GameObject::Adopt(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    child->scene_ = nullptr;
    children_.push_back(std::move(child));
    Touch();
    TouchHierarchy();
}

void GameObject::AdoptRoot(Scene& scene, std::unique_ptr<GameObject> root) {
    root->parent_ = nullptr;
    root->scene_ = &scene;
    scene.roots_.push_back(std::move(root));
    TouchHierarchy();
}

std::unique_ptr<GameObject> GameObject::CloneTree(CloneMap& map) const {
    std::unique_ptr<GameObject> copy(new GameObject());
    copy->name = name;
    copy->localPosition = localPosition;
    copy->localRotation = localRotation;
    copy->localScale = localScale;
    copy->size = size;
    copy->decoration = decoration;
    copy->activeSelf_ = activeSelf_;
    // Each original is paired with its copy so that RemapTree can redirect references.
    // activeInHierarchy_ stays false in the copy, so a later UpdateActive sees a change and wakes
    // it.
    map.Add(this, copy.get());
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        std::unique_ptr<Component> clone = c->Clone();
        clone->gameObject_ = copy.get();
        map.Add(c.get(), clone.get());
        copy->components_.push_back(std::move(clone));
    }
    for (const auto& child : children_) {
        if (child->dying_) continue;
        std::unique_ptr<GameObject> childCopy = child->CloneTree(map);
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

// Needs the finished map: a component may refer to an object that was cloned after it.
void GameObject::RemapTree(const CloneMap& map) {
    for (const auto& c : components_)
        c->RemapReferences(map);
    for (const auto& child : children_)
        child->RemapTree(map);
}

GameObject* GameObject::InstantiateTree(const GameObject& original, GameObject* parent,
                                        CloneMap& map) {
    if (original.dying_) {
        Log::Warning("Instantiate refused: \"" + original.name + "\" is destroyed");
        return nullptr;
    }
    std::unique_ptr<GameObject> copy = original.CloneTree(map);
    // Done before the copy joins the tree, so Awake already sees references into the copy rather
    // than the original.
    copy->RemapTree(map);
    GameObject* raw = copy.get();
    if (parent && !parent->dying_) {
        parent->Adopt(std::move(copy));
    } else {
        AdoptRoot(Runtime::Current().scenes().creationScene(), std::move(copy));
    }
    raw->UpdateActive();
    return raw;
}

// Marks the whole subtree before any destroy callback runs, so SetActive does nothing and
// SetParent is refused in it from then on.
void GameObject::MarkDying() {
    dying_ = true;
    for (const auto& child : children_)
        child->MarkDying();
}

void GameObject::RunDestroyTree() {
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->RunDestroy();
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->RunDestroyTree();
}

void GameObject::KillTree() {
    MarkDead();
    for (const auto& c : components_)
        c->Kill();
    for (const auto& child : children_)
        child->KillTree();
}

// The order matters. Marking first makes UpdateActive treat the subtree as inactive, so active
// components are disabled before they are destroyed. Handles to the objects are emptied only after
// the destroy callbacks, which can still use them. Detach comes last, and Bury takes over the
// memory because code inside the object may still be running.
void GameObject::DestroyObject(GameObject* object) {
    if (object->dying_) return;
    object->MarkDying();
    object->UpdateActive();
    object->RunDestroyTree();
    object->KillTree();
    if (std::unique_ptr<GameObject> owned = object->Detach()) {
        Runtime::Current().scenes().Bury(std::move(owned));
    }
}

void GameObject::DestroyComponent(Component* component) {
    if (component->destroyed_) return;
    component->RunDestroy();
    component->Kill();
    GameObject* owner = component->gameObject_;
    auto& list = owner->components_;
    // Looked up only now, because the callbacks above may have changed the list.
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
    if (it == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    TouchHierarchy();
    Runtime::Current().scenes().Bury(std::move(owned));
}

void Object::Destroy(Object* object) {
    // alive() turns false once the cell is cleared, so a second Destroy does nothing while the
    // memory is still kept.
    if (!object || !object->alive()) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        GameObject::DestroyObject(gameObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        GameObject::DestroyComponent(component);
    }
}

GameObject* Object::Instantiate(const GameObject& original, GameObject* parent) {
    CloneMap map;
    return GameObject::InstantiateTree(original, parent, map);
}

void Object::DontDestroyOnLoad(GameObject* object) {
    if (object && object->alive()) Runtime::Current().scenes().KeepAcrossLoads(object);
}

}  // namespace platform
