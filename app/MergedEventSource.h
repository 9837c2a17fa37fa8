#pragma once

#include <vector>

#include "platform/input/PlatformEvent.h"

namespace plinkora {

// A window's own events followed by scripted ones, so a script or autoplay can drive the
// game in a window while it still reacts to being closed or unfocused.
class MergedEventSource final : public platform::EventSource {
public:
    MergedEventSource(platform::EventSource* first, platform::EventSource* second)
        : first_(first), second_(second) {}

    void Poll(std::vector<platform::PlatformEvent>& out) override;

private:
    platform::EventSource* first_;
    platform::EventSource* second_;
};

}  // namespace plinkora
