#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Work handed to the main thread: any thread may Post; the runtime drains the queue at
// step 2 of each frame. Work posted while the queue drains runs in the next frame.
class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Runs everything posted before the call, in order; returns how many ran.
    int Drain();
    int pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> running_;
};

}  // namespace platform
