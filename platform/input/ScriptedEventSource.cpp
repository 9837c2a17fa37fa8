/*
 * Queues events in per-frame batches that Poll hands out oldest first.
 */
#include "platform/input/ScriptedEventSource.h"

namespace platform {

void ScriptedEventSource::Push(PlatformEvent event) {
    if (!open_ || frames_.empty()) {
        frames_.emplace_back();
        open_ = true;
    }
    frames_.back().push_back(event);
}

void ScriptedEventSource::EndFrame() {
    // With no batch open this queues an empty frame, so a second EndFrame in a row makes one Poll
    // deliver nothing.
    if (!open_) frames_.emplace_back();
    open_ = false;
}

void ScriptedEventSource::Poll(std::vector<PlatformEvent>& out) {
    if (frames_.empty()) return;
    for (const PlatformEvent& event : frames_.front())
        out.push_back(event);
    frames_.pop_front();
    if (frames_.empty()) open_ = false;
}

}  // namespace platform
