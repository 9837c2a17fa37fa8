#pragma once

#include "platform/routines/Coroutine.h"

#include "platform/routines/Routine.h"
#include "platform/routines/Wait.h"

namespace platform {

class Component;
class RoutineScheduler;

// The scheduler's record of one started routine and of the wait it sits in. Nested
// routines share their outermost routine's record; `leaf` is the one to resume.
struct RoutineState {
    Routine root;
    coro::coroutine_handle<> leaf;
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    RoutineId id = 0;
    Wait::Kind kind = Wait::Kind::NextFrame;
    double deadline = 0.0;
    int suspendFrame = 0;
    bool running = false;
    bool finished = false;
    bool cancelled = false;
};

}  // namespace platform
