/*
 * Wraps a task started on the platform's workers as an engine job: Start moves the work into the
 * workers, and the returned job owns the task and forwards Wait to it.
 */
#include "app/PlatformDealWork.h"

#include <utility>

namespace plinkora {

namespace {

class TaskJob final : public GameTessaroCore::DealWork::Job {
public:
    explicit TaskJob(std::unique_ptr<platform::Workers::Task> task) : task_(std::move(task)) {}
    void Wait() override { task_->Wait(); }

private:
    std::unique_ptr<platform::Workers::Task> task_;
};

}  // namespace

std::unique_ptr<GameTessaroCore::DealWork::Job> PlatformDealWork::Start(
    std::function<void()> work) {
    return std::make_unique<TaskJob>(workers_.Start(std::move(work)));
}

}  // namespace plinkora
