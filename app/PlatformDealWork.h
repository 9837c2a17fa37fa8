#pragma once

#include <functional>
#include <memory>

#include "engine/DealWork.h"
#include "platform/routines/Workers.h"

namespace plinkora {

// The engine's deals on the platform's workers, so that the host's workers (threads, or a
// queue worked off between the frames) take the deals as they take every other piece of work.
class PlatformDealWork final : public GameTessaroCore::DealWork {
public:
    explicit PlatformDealWork(platform::Workers& workers) : workers_(workers) {}

    std::unique_ptr<Job> Start(std::function<void()> work) override;

private:
    platform::Workers& workers_;
};

}  // namespace plinkora
