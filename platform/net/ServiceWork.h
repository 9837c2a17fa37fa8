#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/routines/Workers.h"

namespace platform {

class MainThreadQueue;

// The worker threads of the outside-service clients and stand-ins (remote configuration,
// ad network, downloads). A job runs on a worker once its delay has passed and hands its
// result to the main thread through the queue; it never touches a scene object itself.
//
// RealTime: each job sleeps on its own worker (platform::Workers) and runs when its delay is
// over; where the workers are not concurrent (a host without threads), the job is due at the
// real time of its start plus its delay instead, and Settle runs it on the main thread once
// that time has come, so no frame ever waits out a delay.
// Simulated: a job is due at the simulated time of its start plus its delay; Settle(), called
// by the frame loop before each frame, runs every due job to its end (still on a worker), so
// its result reaches the very next frame on every machine, as the deals do.
// The app's components use the one bound as platform::Bound<ServiceWork>.
class ServiceWork {
public:
    enum class Timing { RealTime, Simulated };
    using Now = std::function<double()>;

    // now reads the simulated seconds (unused for RealTime).
    ServiceWork(Timing timing, MainThreadQueue& queue, Now now = {});
    // Jobs still waiting are dropped; running ones are joined (clients bound their work and
    // watch stopping()).
    ~ServiceWork();
    ServiceWork(const ServiceWork&) = delete;
    ServiceWork& operator=(const ServiceWork&) = delete;

    void Start(double delaySeconds, std::function<void()> work);
    void Settle();
    // Jobs started and not yet finished.
    int pending() const;
    bool stopping() const { return stopping_.load(std::memory_order_acquire); }
    const std::atomic<bool>& stopFlag() const { return stopping_; }
    Timing timing() const { return timing_; }
    MainThreadQueue& queue() { return queue_; }

private:
    struct Due {
        double at;
        long order;
        std::function<void()> work;
    };
    // The task is set once the worker has started; until then it is never reaped.
    struct Worker {
        std::unique_ptr<Workers::Task> task;
        bool done = false;
    };
    // The clock due jobs are measured on: simulated seconds, or the real seconds of a host
    // whose workers are not concurrent.
    double DueClock() const;
    Timing timing_;
    MainThreadQueue& queue_;
    Now now_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopping_{false};
    std::list<Worker> workers_;
    std::vector<Due> due_;
    long nextOrder_ = 0;
    int running_ = 0;
};

}  // namespace platform
