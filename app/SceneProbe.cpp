/*
 * Tells whether a touch at an object's centre would reach it, by climbing from the hit object
 * through its parents. A hit on a button's label therefore counts for the button, while a hit on
 * an unrelated overlay does not.
 */
#include "app/SceneProbe.h"

#include "platform/scene/Runtime.h"

namespace plinkora {

platform::GameObject* SceneProbe::Find(std::string_view name) {
    return platform::GameObject::Find(name);
}

platform::Vec2 SceneProbe::Centre(const platform::GameObject& object) {
    const platform::Vec3 p = object.position();
    return {p.x, p.y};
}

bool SceneProbe::IsHitTestable(const platform::GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (const platform::GameObject* hit = platform::Runtime::Current().HitTest(Centre(object));
         hit; hit = hit->parent()) {
        if (hit == &object) return true;
    }
    return false;
}

bool SceneProbe::IsHitTestable(std::string_view name) {
    const platform::GameObject* object = Find(name);
    return object && IsHitTestable(*object);
}

}  // namespace plinkora
