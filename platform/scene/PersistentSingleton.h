#pragma once

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace platform {

// Base of the app's scene-surviving managers: `class AdsManager : public
// platform::PersistentSingleton<AdsManager> {...};`. One live instance per T:
//   Instance()  the recorded instance; when none is recorded (or it was destroyed), any
//               live T in the loaded scenes is recorded; failing that, a new empty object
//               with a T is made and recorded.
//   Awake       (the start hook, run when its object is created) with no live instance
//               recorded: records this one and keeps its object across scene loads; with
//               another one recorded: destroys this component (its object stays).
// Derived classes put their own start-up in AwakeSingleton, which only the kept instance
// runs.
template <class T>
class PersistentSingleton : public Cloneable<T> {
public:
    static T* Instance() {
        if (T* live = instance_.get()) return live;
        if (T* found = Object::FindObjectOfType<T>()) {
            instance_ = found;
            return found;
        }
        GameObject* object = GameObject::Create(TypeName());
        T* created = object->template AddComponent<T>();
        instance_ = created;
        return created;
    }
    // The recorded instance, or null, without creating one.
    static T* Recorded() { return instance_.get(); }

    void Awake() final {
        if (!instance_) {
            instance_ = static_cast<T*>(this);
            Object::DontDestroyOnLoad(&this->gameObject());
            AwakeSingleton();
        } else if (instance_.get() != static_cast<T*>(this)) {
            Object::Destroy(this);
        }
    }

protected:
    virtual void AwakeSingleton() {}

private:
    static std::string TypeName() {
        int status = 0;
        char* readable = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && readable ? readable : typeid(T).name();
        std::free(readable);
        return name;
    }

    static inline Handle<T> instance_;
};

}  // namespace platform
