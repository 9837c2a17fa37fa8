/*
 * Lends reusable copies of a prefab: Take moves an object from the free list, or a new copy, to
 * the lent list, and Give moves it back. The PooledEffect mark on a copy leads Return to the pool
 * to ask.
 */
#include "platform/scene/EffectPool.h"

#include <algorithm>

namespace platform {

GameObject* EffectPool::Take(GameObject* parent, Vec3 position) {
    // An object destroyed while idle leaves an empty handle, dropped here so that back() yields a
    // live one.
    std::erase_if(free_, [](const Handle<GameObject>& h) { return !h; });
    GameObject* object = nullptr;
    if (!free_.empty()) {
        object = free_.back().get();
        free_.pop_back();
    } else if (prefab) {
        object = Object::Instantiate(*prefab, &gameObject());
        auto* mark = object->GetComponent<PooledEffect>();
        if (!mark) mark = object->AddComponent<PooledEffect>();
        mark->pool = this;
    }
    if (!object) return nullptr;
    object->SetParent(parent ? parent : &gameObject(), false);
    object->SetPosition(position);
    lent_.emplace_back(object);
    // Activated last, so OnEnable already sees the new parent and position.
    object->SetActive(true);
    return object;
}

bool EffectPool::Give(GameObject& object) {
    const auto found = std::find_if(lent_.begin(), lent_.end(), [&](const Handle<GameObject>& h) {
        return h.get() == &object;
    });
    if (found == lent_.end()) return false;
    lent_.erase(found);
    object.SetActive(false);
    object.SetParent(&gameObject(), false);
    free_.emplace_back(&object);
    return true;
}

bool EffectPool::Return(GameObject& object) {
    const PooledEffect* mark = object.GetComponent<PooledEffect>();
    if (!mark) return false;
    if (EffectPool* pool = mark->pool.get(); pool && pool->Give(object)) return true;
    Object::Destroy(&object);
    return true;
}

void EffectPool::RemapReferences(const CloneMap& map) {
    map.Remap(prefab);
}

}  // namespace platform
