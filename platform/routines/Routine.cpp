/*
 * Passes control between nested routines and keeps the shared state's leaf on the innermost one,
 * the handle to resume next. Awaiting a child moves leaf down to it; the child's end moves leaf
 * back up to its parent.
 */
#include "platform/routines/Routine.h"

#include <exception>
#include <string>

#include "platform/routines/RoutineState.h"
#include "platform/system/Log.h"

namespace platform {

Routine Routine::promise_type::get_return_object() noexcept {
    return Routine(CoHandle::from_promise(*this));
}

coro::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
    promise_type& promise = h.promise();
    if (promise.parent) {
        if (promise.state) promise.state->leaf = promise.parent;
        return promise.parent;
    }
    // Only the outermost routine gets here. The no-op handle returns control to whoever resumed
    // the chain.
    if (promise.state) promise.state->finished = true;
    return coro::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    // A failing routine ends there (its awaiting routine goes on); the app keeps running.
    try {
        // Rethrown only to learn its type. Once this returns the routine reaches its final
        // suspend, which is how the parent gets to continue.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

coro::coroutine_handle<> Routine::await_suspend(CoHandle parent) noexcept {
    promise_type& child = handle_.promise();
    child.state = parent.promise().state;
    child.parent = parent;
    if (child.state) child.state->leaf = handle_;
    return handle_;
}

}  // namespace platform
