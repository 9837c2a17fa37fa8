#pragma once

#include <concepts>

#include "platform/scene/Handle.h"

namespace platform {

// What a Do… tween takes as its target: a reference, a pointer or a handle alike, so
// `DoScale(btPlay, 1.2f, 0.15f)` reads the same whatever btPlay is. Null starts nothing.
template <class T>
struct TweenTarget {
    T* object = nullptr;

    TweenTarget(T& o) : object(&o) {}
    TweenTarget(T* o) : object(o) {}
    template <class U>
    requires std::convertible_to<U*, T*> TweenTarget(const Handle<U>& handle)
        : object(handle.get()) {}
};

}  // namespace platform
