/*
 * Moves a component through its life cycle and ties its routines to it. Flags in the Run functions
 * pair each OnDisable with an earlier OnEnable and keep Awake and OnDestroy from repeating, even
 * when a callback changes the component again. Routines run in the current runtime's scheduler
 * with this component as their owner.
 */
#include "platform/scene/Component.h"

#include <utility>

#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Log.h"

namespace platform {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
    // Only reached with routines left when a tree is freed without being destroyed.
    if (routines_ > 0) {
        if (Runtime* runtime = Runtime::CurrentOrNull()) runtime->routines().StopOwnedBy(this);
    }
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    GameObject::TouchHierarchy();
    // Outside the active hierarchy only the flag changes; RunAwakeAndEnable reads it when it next
    // runs.
    if (destroyed_ || !gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (enabled) {
        RunAwakeAndEnable();
    } else {
        RunDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    if (destroyed_ || !gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("StartRoutine refused: \"" + (gameObject_ ? gameObject_->name : "") +
                     "\" is not active");
        return 0;
    }
    return Runtime::Current().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) {
    if (Runtime* runtime = Runtime::CurrentOrNull()) runtime->routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (routines_ == 0) return;
    if (Runtime* runtime = Runtime::CurrentOrNull()) runtime->routines().StopOwnedBy(this);
}

void Component::RunAwakeAndEnable() {
    if (destroyed_) return;
    if (!awoken_) {
        awoken_ = true;
        Awake();
    }
    // Tested after Awake, which may itself have disabled or destroyed this component or
    // deactivated its object.
    if (enabled_ && !enableCalled_ && !destroyed_ && gameObject_->activeInHierarchy()) {
        enableCalled_ = true;
        OnEnable();
    }
}

void Component::RunDisable() {
    if (!enableCalled_) return;
    // Cleared before the callback, so a nested call made from OnDisable returns at once.
    enableCalled_ = false;
    OnDisable();
}

void Component::RunDestroy() {
    if (destroyed_) return;
    // Set before any callback: a repeated call then returns, and StartRoutine refuses new routines
    // from OnDisable and OnDestroy.
    destroyed_ = true;
    GameObject::TouchHierarchy();
    StopAllRoutines();
    RunDisable();
    if (awoken_) OnDestroy();
}

}  // namespace platform
