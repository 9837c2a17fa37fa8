#pragma once

#include <string_view>

#include "platform/scene/GameObject.h"
#include "platform/scene/Math.h"

namespace plinkora {

// What a player could touch: the scripted driver and autoplay look at the scene through
// these, the way a finger would.
class SceneProbe {
public:
    // The first active object of that name in the loaded scenes, or null.
    static platform::GameObject* Find(std::string_view name);
    // The object's centre in canvas units.
    static platform::Vec2 Centre(const platform::GameObject& object);
    // Active in the hierarchy, and the topmost hit at its centre is the object itself or
    // something below it: a touch there would reach it.
    static bool IsHitTestable(const platform::GameObject& object);
    static bool IsHitTestable(std::string_view name);
};

}  // namespace plinkora
