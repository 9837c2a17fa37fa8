/*
 * Picks the workers to use: the bound ones, else one ThreadWorkers shared by all callers.
 */
#include "platform/routines/Workers.h"

#include "platform/routines/ThreadWorkers.h"
#include "platform/system/Bound.h"

namespace platform {

Workers& Workers::Current() {
    static ThreadWorkers threads;
    Workers* bound = Bound<Workers>();
    return bound ? *bound : threads;
}

}  // namespace platform
