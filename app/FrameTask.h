#pragma once

#include <exception>
#include <optional>
#include <utility>

#include "platform/routines/Coroutine.h"

namespace plinkora {

// Who runs next once the task running suspends, and whether it waits for a frame: one per
// frame loop, shared by every task of its run (FrameDriver owns it).
struct FrameRun {
    platform::coro::coroutine_handle<> next;
    bool frameWanted = false;
};

// A script's, autoplay's or the app session's play between frames, written as the story it
// tells and stepped by whoever owns the frame loop:
//
//     FrameTask<bool> Tap(FrameDriver& driver, Vec2 at) {
//         if (const bool ok = co_await driver.Send(Type::PointerDown, at); !ok) co_return false;
//         co_return co_await driver.Send(Type::PointerUp, at);  // a frame each
//     }
//
// Await in a statement or an if's initialiser, never in the condition itself: GCC 12 makes
// the frame of a coroutine that awaits in an if or while condition too small.
//
// Awaiting a driver's frame hands that frame to the loop; awaiting another task runs it to
// its end first. Calling a task function only creates it: FrameDriver::Step runs it to its
// next frame, FrameDriver::Run to its end. A desktop loops the steps; a browser takes as
// many as fit into each of its animation frames. The steps are taken in turn, never nested:
// neither a long task nor a deep one grows the stack, and no compiler support for tail calls
// is needed.
template <class T>
class FrameTask {
public:
    struct promise_type {
        std::optional<T> value;
        std::exception_ptr failure;
        platform::coro::coroutine_handle<> parent;
        FrameRun* run = nullptr;

        FrameTask get_return_object() noexcept {
            return FrameTask(platform::coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        platform::coro::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            void await_suspend(platform::coro::coroutine_handle<promise_type> done) noexcept {
                promise_type& p = done.promise();
                p.run->next = p.parent;
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        template <class V>
        void return_value(V&& v) {
            value.emplace(std::forward<V>(v));
        }
        void unhandled_exception() noexcept { failure = std::current_exception(); }
    };
    using Handle = platform::coro::coroutine_handle<promise_type>;

    FrameTask() = default;
    FrameTask(FrameTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    FrameTask& operator=(FrameTask&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    FrameTask(const FrameTask&) = delete;
    FrameTask& operator=(const FrameTask&) = delete;
    ~FrameTask() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return handle_ && handle_.done(); }
    // Once done: its value (rethrowing what it threw).
    T Take() {
        promise_type& p = handle_.promise();
        if (p.failure) std::rethrow_exception(p.failure);
        return std::move(*p.value);
    }

    // Awaited by another task: the awaiting one goes on once this one has ended.
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(platform::coro::coroutine_handle<P> parent) noexcept {
        promise_type& child = handle_.promise();
        child.parent = parent;
        child.run = parent.promise().run;
        child.run->next = handle_;
    }
    T await_resume() { return Take(); }

    // The loop's side: the task is the first of run.
    void BeginIn(FrameRun& run) {
        handle_.promise().run = &run;
        run.next = handle_;
    }

private:
    explicit FrameTask(Handle handle) : handle_(handle) {}
    Handle handle_;
};

}  // namespace plinkora
