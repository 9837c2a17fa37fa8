#include "platform/routines/QueuedWorkers.h"

#include <utility>

namespace platform {

struct QueuedWorkers::Entry {
    std::function<void()> work;
    bool done = false;
};

class QueuedWorkers::QueuedTask final : public Workers::Task {
public:
    QueuedTask(QueuedWorkers& workers, std::shared_ptr<Entry> entry)
        : workers_(workers), entry_(std::move(entry)) {}
    ~QueuedTask() override { Wait(); }
    void Wait() override {
        // The work queued before it runs first: work runs in the order it was started.
        if (!entry_->done) workers_.RunUpTo(entry_.get());
    }

private:
    QueuedWorkers& workers_;
    std::shared_ptr<Entry> entry_;
};

QueuedWorkers::~QueuedWorkers() {
    RunPending();
}

std::unique_ptr<Workers::Task> QueuedWorkers::Start(std::function<void()> work) {
    auto entry = std::make_shared<Entry>();
    entry->work = std::move(work);
    queue_.push_back(entry);
    return std::make_unique<QueuedTask>(*this, std::move(entry));
}

void QueuedWorkers::RunPending() {
    RunUpTo(nullptr);
}

void QueuedWorkers::RunUpTo(const Entry* entry) {
    // Each entry leaves the queue before it runs, so work that starts or waits for other
    // work while it runs carries on down the same queue: nothing runs twice or out of order.
    while (!queue_.empty()) {
        std::shared_ptr<Entry> next = std::move(queue_.front());
        queue_.pop_front();
        next->done = true;
        if (next->work) next->work();
        if (next.get() == entry) return;
    }
}

}  // namespace platform
