#pragma once

namespace platform {
class Runtime;
}

namespace plinkora {

// What a host with a window of its own does around each frame the session runs: a desktop
// hands its window the game's pace and clear colour, then waits out the frame's time; a
// browser, whose animation frames come at the page's pace, does less or nothing.
class FrameHost {
public:
    virtual ~FrameHost() = default;
    // Before the frame runs.
    virtual void BeforeFrame(const platform::Runtime& runtime) = 0;
    // After a frame the run goes on from; not after the one that ends it.
    virtual void AfterFrame(const platform::Runtime& runtime) = 0;
};

}  // namespace plinkora
