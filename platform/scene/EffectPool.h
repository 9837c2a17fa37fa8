#pragma once

#include <vector>

#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Math.h"

namespace platform {

class EffectPool;

// Marks an object lent by an effect pool, so that whoever ends its show can hand it back.
class PooledEffect : public Cloneable<PooledEffect> {
public:
    Handle<EffectPool> pool;
};

// Short-lived effect objects copied from one template and reused: Take lends an active
// copy (making one when none is free), Give takes it back inactive under the pool.
class EffectPool : public Cloneable<EffectPool> {
public:
    // The object to copy; keep it inactive so copies start inactive too.
    Handle<GameObject> prefab;

    // An active copy placed at world position under parent; null without a prefab.
    GameObject* Take(GameObject* parent, Vec3 position);
    // Back to the free list, inactive; false (nothing done) for an object not lent here.
    bool Give(GameObject& object);
    // Hands a pooled object back to the pool that lent it; an object without a live pool is
    // destroyed. False when the object did not come from a pool.
    static bool Return(GameObject& object);

    int freeCount() const { return static_cast<int>(free_.size()); }
    int lentCount() const { return static_cast<int>(lent_.size()); }

    void RemapReferences(const CloneMap& map) override;

private:
    std::vector<Handle<GameObject>> free_;
    std::vector<Handle<GameObject>> lent_;
};

}  // namespace platform
