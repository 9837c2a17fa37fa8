#pragma once

#include <concepts>
#include <memory>

namespace platform {

class Component;
class GameObject;
template <class T>
class Handle;

// Base of everything a Handle can name: scene objects and their components. An object is
// alive from its creation until it is destroyed; from then on every handle to it reads
// as empty, even while its memory is still kept until the end of the frame.
class Object {
public:
    Object();
    // A copy is a new object of its own: handles to the original never reach it.
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    bool alive() const { return *cell_ != nullptr; }

    // Destroys a scene object (with its children and components) or one component. It
    // takes effect at once: OnDisable and OnDestroy run, routines stop, handles read
    // empty, the object leaves the hierarchy; its memory is freed at the end of the frame,
    // so code still running inside it may finish its current call. Null or dead: ignored.
    static void Destroy(Object* object);
    template <class T>
    static void Destroy(const Handle<T>& handle) {
        Destroy(static_cast<Object*>(handle.get()));
    }

    // Deep copy of a scene object: children, components (through Component::Clone) and
    // settings. The copy goes under parent (local values kept) or, without one, becomes a
    // root of the scene being built or the active scene. Handles that the copied
    // components hold into the copied subtree are remapped by their RemapReferences.
    static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Copies the component's whole object and returns the copy's matching component.
    template <class T>
    requires std::derived_from<T, Component>
    static T* Instantiate(const T& original, GameObject* parent = nullptr);

    // Moves the object's root into the scene that no scene load destroys.
    static void DontDestroyOnLoad(GameObject* object);

    // The first live, active component of type T in the loaded scenes, or null.
    template <class T>
    static T* FindObjectOfType();

protected:
    // Handles read as empty from now on.
    void MarkDead() { *cell_ = nullptr; }

private:
    template <class T>
    friend class Handle;
    std::shared_ptr<Object*> cell_;
};

}  // namespace platform
