#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "platform/routines/Workers.h"

namespace platform {

// The workers of a host without threads: started work waits in a queue and runs, in the
// order started, on the main thread before the next frame (RunPending), or earlier when
// someone waits for its task. So work started in a frame has ended by the next one, as on a
// desktop whose headless run waits for its workers, and is never seen half-way.
class QueuedWorkers final : public Workers {
public:
    QueuedWorkers() = default;
    ~QueuedWorkers() override;
    QueuedWorkers(const QueuedWorkers&) = delete;
    QueuedWorkers& operator=(const QueuedWorkers&) = delete;

    std::unique_ptr<Task> Start(std::function<void()> work) override;
    bool Concurrent() const override { return false; }
    void RunPending() override;
    std::size_t pending() const { return queue_.size(); }

private:
    struct Entry;
    class QueuedTask;
    // Runs queued work up to and including entry (all of it when null).
    void RunUpTo(const Entry* entry);

    std::deque<std::shared_ptr<Entry>> queue_;
};

}  // namespace platform
