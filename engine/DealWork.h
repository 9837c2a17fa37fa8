#pragma once

#include <functional>
#include <memory>

namespace GameTessaroCore {

// Where the Backend works out its deals: by default a thread of their own per request (or
// the calling thread, when the system has none to give). The app binds the platform's
// workers here, so a host without threads deals at once and one with them keeps dealing
// beside the frames.
class DealWork {
public:
    // One started request. Wait returns once it has ended; a job let go of unwaited waits
    // for it then.
    class Job {
    public:
        virtual ~Job() = default;
        virtual void Wait() = 0;
    };

    virtual ~DealWork() = default;
    virtual std::unique_ptr<Job> Start(std::function<void()> work) = 0;

    // The bound deal work, else a thread per request. Called by the thread that plays.
    static DealWork& Current();
    // Routes Current to work (not owned; null goes back to threads); returns the one bound
    // before.
    static DealWork* Bind(DealWork* work);
};

}  // namespace GameTessaroCore
