#include "platform/routines/Workers.h"

#include "platform/routines/ThreadWorkers.h"

namespace platform {

namespace {

// Main thread only, like every component that starts work.
Workers* bound = nullptr;

}  // namespace

Workers& Workers::Current() {
    static ThreadWorkers threads;
    return bound ? *bound : threads;
}

Workers* Workers::Bind(Workers* workers) {
    Workers* before = bound;
    bound = workers;
    return before;
}

}  // namespace platform
