/*
 * Passes a suspending routine's wait to the scheduler found through its promise; without a state
 * or scheduler, no wait is recorded.
 */
#include "platform/routines/Wait.h"

#include "platform/routines/RoutineScheduler.h"
#include "platform/routines/RoutineState.h"

namespace platform {

void Wait::await_suspend(coro::coroutine_handle<Routine::promise_type> routine) const noexcept {
    RoutineState* state = routine.promise().state;
    if (state && state->scheduler) state->scheduler->Suspend(*state, kind_, seconds_);
}

}  // namespace platform
