#pragma once

#include <deque>
#include <vector>

#include "platform/input/PlatformEvent.h"

namespace platform {

// Events handed over by code: a headless script's steps, or a test's taps and drags.
// Each Poll delivers one frame's worth: everything pushed up to the next EndFrame marker
// (or everything, when none was pushed).
class ScriptedEventSource final : public EventSource {
public:
    void Push(PlatformEvent event);
    // Events pushed after this arrive one frame later.
    void EndFrame();
    void Poll(std::vector<PlatformEvent>& out) override;
    bool empty() const { return frames_.empty(); }

    // Shorthands for pointer and app events at a canvas point.
    void Down(Vec2 at) { Push({PlatformEvent::Type::PointerDown, at}); }
    void Move(Vec2 at) { Push({PlatformEvent::Type::PointerMove, at}); }
    void Up(Vec2 at) { Push({PlatformEvent::Type::PointerUp, at}); }

private:
    std::deque<std::vector<PlatformEvent>> frames_;
    bool open_ = false;
};

}  // namespace platform
