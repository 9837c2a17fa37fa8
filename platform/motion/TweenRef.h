#pragma once

#include <cstdint>
#include <functional>

#include "platform/motion/Ease.h"

namespace platform {

class TweenManager;

// Names one tween of a TweenManager; settings chain: `DoScale(obj, 1, 0.3f).SetEase(...)`.
// Every call on a finished or killed tween (or an empty ref) does nothing.
class TweenRef {
public:
    TweenRef() = default;
    TweenRef(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}

    TweenRef& SetEase(Ease ease);
    // Runs in real time, whatever the time scale.
    TweenRef& SetUnscaledTime(bool unscaled = true);
    // Waits that long (in the tween's own time) before it starts.
    TweenRef& SetDelay(float seconds);
    // Called once, after the end value has been applied (not when killed, unless killed
    // with complete = true).
    TweenRef& OnComplete(std::function<void()> callback);
    // Stops it where it is; with complete, jumps to the end value and calls OnComplete.
    void Kill(bool complete = false);
    bool IsActive() const;
    // Seconds played so far (delay excluded).
    float elapsed() const;

private:
    TweenManager* manager_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace platform
