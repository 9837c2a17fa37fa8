/*
 * Collects work under a lock and runs it outside the lock, in the order posted. Swapping the two
 * lists lets work call Post while Drain runs without deadlocking or disturbing the loop.
 */
#include "platform/routines/MainThreadQueue.h"

#include <utility>

namespace platform {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
}

int MainThreadQueue::Drain() {
    {
        std::lock_guard lock(mutex_);
        running_.swap(posted_);
    }
    for (auto& work : running_) {
        if (work) work();
    }
    const int ran = static_cast<int>(running_.size());
    running_.clear();
    return ran;
}

int MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(posted_.size());
}

}  // namespace platform
