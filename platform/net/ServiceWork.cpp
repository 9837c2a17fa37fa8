/*
 * Runs delayed jobs in one of two ways, chosen in Start: on a worker that waits out the delay, or
 * from due_ once Settle finds them due. mutex_ guards both lists and running_, and is not held
 * while a job runs, so a job may call Start itself. The destructor raises stopping_, drops the
 * queued jobs and waits for the workers.
 */
#include "platform/net/ServiceWork.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/system/Log.h"

namespace platform {

ServiceWork::ServiceWork(Timing timing, MainThreadQueue& queue, Now now)
    : timing_(timing), queue_(queue), now_(std::move(now)) {}

ServiceWork::~ServiceWork() {
    stopping_.store(true, std::memory_order_release);
    wake_.notify_all();
    std::list<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        // Swapping a std::list keeps its elements in place, so the Worker reference each job holds
        // stays valid.
        workers.swap(workers_);
        due_.clear();
    }
    // Waits without the lock, because a worker needs it to finish.
    for (Worker& worker : workers) {
        if (worker.task) worker.task->Wait();
    }
}

double ServiceWork::DueClock() const {
    if (timing_ == Timing::Simulated) return now_ ? now_() : 0.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void ServiceWork::Start(double delaySeconds, std::function<void()> work) {
    if (!work || stopping()) return;
    delaySeconds = std::max(0.0, delaySeconds);
    Workers& workers = Workers::Current();
    std::unique_lock lock(mutex_);
    ++running_;
    if (timing_ == Timing::Simulated || !workers.Concurrent()) {
        due_.push_back({DueClock() + delaySeconds, nextOrder_++, std::move(work)});
        return;
    }
    for (auto it = workers_.begin(); it != workers_.end();) {
        // done alone is not enough: a short job can finish before Start has stored its task.
        if (it->done && it->task) {
            it->task->Wait();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
    Worker& worker = workers_.emplace_back();
    // Not under the lock: a worker that cannot get a thread of its own runs here and now.
    lock.unlock();
    std::unique_ptr<Workers::Task> task =
        workers.Start([this, &worker, delaySeconds, job = std::move(work)] {
            std::unique_lock lock(mutex_);
            const auto until =
                std::chrono::steady_clock::now() + std::chrono::duration<double>(delaySeconds);
            // Only shutdown ends the wait early; the job is then skipped but still taken off
            // running_.
            wake_.wait_until(lock, until, [this] { return stopping(); });
            if (!stopping()) {
                lock.unlock();
                job();
                lock.lock();
            }
            --running_;
            worker.done = true;
        });
    lock.lock();
    worker.task = std::move(task);
}

void ServiceWork::Settle() {
    // Jobs a job starts with no delay are due too: loop until none is.
    for (int round = 0; round < 64; ++round) {
        const double now = DueClock();
        std::vector<Due> ready;
        {
            std::lock_guard lock(mutex_);
            if (due_.empty()) return;
            std::stable_sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
                // Jobs due at the same time run in the order they were started.
                return a.at != b.at ? a.at < b.at : a.order < b.order;
            });
            // The margin absorbs rounding: a job due at 0.1 + 0.2, slightly above 0.3, still runs
            // when the clock reads 0.3.
            auto split = std::find_if(due_.begin(), due_.end(),
                                      [now](const Due& d) { return d.at > now + 1e-9; });
            ready.assign(std::make_move_iterator(due_.begin()), std::make_move_iterator(split));
            due_.erase(due_.begin(), split);
        }
        if (ready.empty()) return;
        for (Due& job : ready) {
            // Waiting for each job before starting the next keeps them in due order.
            Workers::Current().Start(std::move(job.work))->Wait();
            std::lock_guard lock(mutex_);
            --running_;
        }
    }
    // Reached after 64 rounds that each ran a job; what is left stays in due_ for the next Settle.
    Log::Warning("service work keeps starting new work at once; the rest waits a frame");
}

int ServiceWork::pending() const {
    std::lock_guard lock(mutex_);
    return running_;
}

}  // namespace platform
