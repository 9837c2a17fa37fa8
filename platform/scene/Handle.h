#pragma once

#include <concepts>
#include <cstddef>
#include <memory>

#include "platform/scene/Object.h"

namespace platform {

// A weak reference to a scene object or component: it reads as empty once its target has
// been destroyed, so nothing dangles across destroys and scene changes. The game's `…Ins`
// statics are handles: `if (!GameControllerIns) GameControllerIns = this;`.
// T may still be incomplete where a handle is declared (a static inside T itself).
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {
        if (object) cell_ = static_cast<const Object*>(object)->cell_;
    }
    Handle(T& object) : Handle(&object) {}
    template <class U>
    requires std::convertible_to<U*, T*> Handle(const Handle<U>& other) : cell_(other.cell_) {}

    T* get() const {
        if (!cell_) return nullptr;
        Object* object = *cell_;
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void Reset() { cell_.reset(); }

    bool operator==(const Handle& other) const { return get() == other.get(); }
    bool operator==(const T* object) const { return get() == object; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    template <class U>
    friend class Handle;
    std::shared_ptr<Object*> cell_;
};

}  // namespace platform
