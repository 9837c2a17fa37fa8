#include "platform/routines/ThreadWorkers.h"

#include <system_error>
#include <thread>
#include <utility>

#include "platform/system/Log.h"

namespace platform {

namespace {

class ThreadTask final : public Workers::Task {
public:
    explicit ThreadTask(std::thread thread) : thread_(std::move(thread)) {}
    ~ThreadTask() override { Wait(); }
    void Wait() override {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

// Work that ran before Start returned has nothing left to wait for.
class EndedTask final : public Workers::Task {
public:
    void Wait() override {}
};

}  // namespace

std::unique_ptr<Workers::Task> ThreadWorkers::Start(std::function<void()> work) {
    try {
        // The thread gets its own copy: should it not start, the work is still ours to run.
        return std::make_unique<ThreadTask>(std::thread(work));
    } catch (const std::system_error& e) {
        if (!warned_) {
            warned_ = true;
            Log::Warning(std::string("no thread could be started (") + e.what() +
                         "); work runs between the frames instead");
        }
    }
    work();
    return std::make_unique<EndedTask>();
}

}  // namespace platform
