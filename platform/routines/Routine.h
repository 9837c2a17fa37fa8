#pragma once

#include <cstdint>
#include "platform/routines/Coroutine.h"

namespace platform {

struct RoutineState;

// Names a started routine (0 = none), for StopRoutine.
using RoutineId = std::uint64_t;

// A timed routine: a C++20 coroutine that reads as the story it tells.
//
//     platform::Routine DelayGameOver() {
//         co_await platform::WaitForSeconds(0.5f);
//         ...
//         co_await Fade();  // a nested routine runs to its end first
//     }
//     StartRoutine(DelayGameOver());
//
// Calling a routine function only creates it; StartRoutine runs it at once up to its first
// wait. A routine member function may use `this`: routines stop before their component is
// freed. Arguments are copied into the routine, so pass values, not references to locals.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        coro::coroutine_handle<promise_type> parent;

        Routine get_return_object() noexcept;
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using CoHandle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(CoHandle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it inside the awaiting one, to its end.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    coro::coroutine_handle<> await_suspend(CoHandle parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    CoHandle handle_;
};

}  // namespace platform
