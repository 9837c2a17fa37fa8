#pragma once

#include <functional>
#include <memory>

namespace platform {

// Where work that must not hold up the frames runs: the loading scene's painting, the
// coach's and the review's search, the services' jobs (and, bound by the app, the engine's
// deals). A desktop gives each its own thread; a host without threads runs it on the main
// thread (between the frames, or at once) and says so (Concurrent), so that what waits for
// time to pass can wait frame by frame instead of blocking.
class Workers {
public:
    // One piece of started work. Wait returns once it has ended; a task let go of unwaited
    // waits for it then, so nothing it touches is freed under it.
    class Task {
    public:
        virtual ~Task() = default;
        virtual void Wait() = 0;
    };

    virtual ~Workers() = default;
    virtual std::unique_ptr<Task> Start(std::function<void()> work) = 0;
    // True when started work runs beside the main thread; false when it runs on it.
    virtual bool Concurrent() const = 0;
    // The frame loop calls this before each frame: work kept for between the frames runs now.
    virtual void RunPending() {}

    // The workers the app's components start work on: the ones bound as
    // platform::Bound<Workers>, else a thread per task (ThreadWorkers). Main thread only.
    static Workers& Current();
};

}  // namespace platform
