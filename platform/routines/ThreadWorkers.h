#pragma once

#include "platform/routines/Workers.h"

namespace platform {

// A thread of its own for each task, joined by Wait. Where the system has no thread to give
// (a build without threads, a process at its limit) the work runs at once on the calling
// thread instead, with one warning, so the game goes on rather than ending.
class ThreadWorkers final : public Workers {
public:
    std::unique_ptr<Task> Start(std::function<void()> work) override;
    bool Concurrent() const override { return true; }

private:
    bool warned_ = false;
};

}  // namespace platform
