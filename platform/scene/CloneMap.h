#pragma once

#include <unordered_map>

#include "platform/scene/Handle.h"
#include "platform/scene/Object.h"

namespace platform {

// Original → copy, for every object and component of a subtree copied by Instantiate.
// Components use it in RemapReferences to point their handles at the copy's own parts.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }

    // The copy of original, or original itself when it lies outside the copied subtree.
    Object* Map(const Object* original) const;

    // Points the handle at the copy of its target when the target was copied with it.
    template <class T>
    void Remap(Handle<T>& handle) const {
        if (T* target = handle.get()) {
            handle = Handle<T>(static_cast<T*>(Map(static_cast<const Object*>(target))));
        }
    }
    template <class T>
    void Remap(T*& pointer) const {
        if (pointer) pointer = static_cast<T*>(Map(static_cast<const Object*>(pointer)));
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

}  // namespace platform
