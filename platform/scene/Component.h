#pragma once

#include <memory>

#include "platform/input/PlatformEvent.h"
#include "platform/input/PointerEventData.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Object.h"

namespace platform {

class CloneMap;
class GameObject;
class Graphic;

// Base of everything attached to a scene object. Derive through Cloneable<Derived> (it
// writes Clone) and override the steps you need. Life cycle, in this fixed order:
//
//   Awake        once, when the component first sits on an object active in the hierarchy
//                (added to an active object, its object first activated, or its scene
//                activated: a scene's builders have set every field by then). Runs even
//                when the component is disabled.
//   OnEnable     right after Awake, and each time it becomes active and enabled again.
//   Start        once, at step 4 of the next frame in which it is active and enabled,
//                before its first Update. All Starts of a frame run before its Updates,
//                in hierarchy order.
//   Update       every frame (step 4), in hierarchy order, once started.
//   FixedUpdate  every fixed step of 0.02 s owed (step 5), once started.
//   OnDisable    when its object leaves the active hierarchy or it is disabled, and before
//                OnDestroy.
//   OnDestroy    when it or its object is destroyed (only if Awake ran).
//
// OnApplicationPause(true/false) reaches every active, enabled component when the app is
// paused or resumed. Pointer events reach components that say HandlesPointerEvents() on
// the object the pointer hit, or on its nearest ancestor that has one (see Input). Key
// presses go to components that say HandlesKeys(), the last in hierarchy order first.
class Component : public Object {
public:
    Component() = default;
    // Copies settings only; a copy starts its own life cycle.
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base steps do nothing but tell the runtime so, which then stops calling them; an
    // override has nothing to gain from calling them.
    virtual void Update() { noUpdate_ = true; }
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }

    virtual bool HandlesPointerEvents() const { return false; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    // Instead of OnEndDrag when the drag is cut short (focus lost, app paused, a lost
    // release): nothing was released, so nothing is committed.
    virtual void OnCancelDrag(const PointerEventData&) {}

    virtual bool HandlesKeys() const { return false; }
    // True when the key was used; then no other component sees it.
    virtual bool OnKey(Key key) {
        (void)key;
        return false;
    }

    // A fresh copy with the same settings (Cloneable<Derived> writes it).
    virtual std::unique_ptr<Component> Clone() const = 0;
    // After a deep copy: point handles into the copied subtree at the copy's parts
    // (`map.Remap(image);`). Handles to objects outside the subtree stay as they are.
    virtual void RemapReferences(const CloneMap& map) { (void)map; }
    // Images, raw images and texts answer themselves; used by drawing and hit tests.
    virtual Graphic* AsGraphic() { return nullptr; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    inline bool isActiveAndEnabled() const;

    // Runs the routine at once up to its first wait; it then belongs to this component and
    // stops (its frame destroyed, no further code run) when this component's object leaves
    // the active hierarchy or is destroyed. Refused (0, with a log line) when the object is
    // not active in the hierarchy.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    int runningRoutines() const { return routines_; }

    // Same as gameObject().GetComponent<T>().
    template <class T>
    T* GetComponent() const;

    // A handle to this component as T (empty when it is not a T).
    template <class T = Component>
    Handle<T> handle() {
        return Handle<T>(dynamic_cast<T*>(this));
    }

private:
    friend class GameObject;
    friend class RoutineScheduler;
    friend class Runtime;

    void RunAwakeAndEnable();
    void RunDisable();
    void RunDestroy();
    void Kill() { MarkDead(); }

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool noUpdate_ = false;
    bool noFixedUpdate_ = false;
    int routines_ = 0;
};

}  // namespace platform

// Component's templates need the whole GameObject.
#include "platform/scene/GameObject.h"
