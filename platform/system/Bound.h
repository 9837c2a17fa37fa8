#pragma once

#include <atomic>

namespace platform {

template <class T>
class Binding;

// The one T the app's components use now, or null. A lower library owns T (a service of its
// own, or an interface a higher library implements) and reads it here; the app binds each
// once at start-up, a test binds its own for as long as it runs. Nothing is owned. Reads and
// binds are atomic, so a worker may read what the main thread bound.
template <class T>
T* Bound() {
    return Binding<T>::slot_.load(std::memory_order_acquire);
}

// Binds a T for as long as it lives, then puts back the one bound before. Bindings of one
// type end in the reverse order of their start, as scopes and members do.
template <class T>
class Binding {
public:
    // service is not owned; null binds none for the binding's life.
    explicit Binding(T* service) : previous_(Exchange(service)) {}
    ~Binding() { Exchange(previous_); }
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

    // The one bound when this binding started, for a wrapper that passes calls on to it.
    T* previous() const { return previous_; }

    // Puts service in place of the bound one and returns that one. Only for a service that
    // is replaced while a binding holds the place (the store of a board switch): whatever
    // it binds goes when that binding ends.
    static T* Exchange(T* service) { return slot_.exchange(service, std::memory_order_acq_rel); }

private:
    friend T* Bound<T>();

    static inline std::atomic<T*> slot_{nullptr};
    T* previous_;
};

}  // namespace platform
