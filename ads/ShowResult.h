#pragma once

namespace plinkora {

// How a rewarded video ended.
enum class ShowResult {
    Failed = 0,    // it failed to show
    Skipped = 1,   // it was closed before the reward was earned
    Finished = 2,  // the reward was earned
};

}  // namespace plinkora
