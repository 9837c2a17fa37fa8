/*
 * Runs each deal on its own thread or, failing that, on the caller, and returns a matching job to
 * wait on. The bound pointer has no lock.
 */
#include "engine/DealWork.h"

#include <system_error>
#include <thread>
#include <utility>

namespace GameTessaroCore {

namespace {

class ThreadJob final : public DealWork::Job {
public:
    explicit ThreadJob(std::thread thread) : thread_(std::move(thread)) {}
    // Destroying a std::thread that is still joinable would terminate the program.
    ~ThreadJob() override { Wait(); }
    void Wait() override {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

class EndedJob final : public DealWork::Job {
public:
    void Wait() override {}
};

class ThreadDealWork final : public DealWork {
public:
    std::unique_ptr<Job> Start(std::function<void()> work) override {
        try {
            // The work is copied, not moved, so it is still intact for the direct call if no
            // thread starts.
            return std::make_unique<ThreadJob>(std::thread(work));
        } catch (const std::system_error&) {
            // No thread to be had: deal on this thread rather than leave the game waiting.
        }
        work();
        return std::make_unique<EndedJob>();
    }
};

DealWork* bound = nullptr;

}  // namespace

DealWork& DealWork::Current() {
    static ThreadDealWork threads;
    return bound ? *bound : threads;
}

DealWork* DealWork::Bind(DealWork* work) {
    DealWork* before = bound;
    bound = work;
    return before;
}

}  // namespace GameTessaroCore
