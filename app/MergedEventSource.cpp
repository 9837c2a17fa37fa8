/*
 * Polls two optional sources in turn into one event list, skipping a null one.
 */
#include "app/MergedEventSource.h"

namespace plinkora {

void MergedEventSource::Poll(std::vector<platform::PlatformEvent>& out) {
    if (first_) first_->Poll(out);
    if (second_) second_->Poll(out);
}

}  // namespace plinkora
