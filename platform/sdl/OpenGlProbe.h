#pragma once

#include <sys/types.h>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Asks what OpenGL the display offers (its GL_RENDERER) in a child process, so that none of
// the asking stays in the game's: a software OpenGL (Mesa's llvmpipe) starts a thread per
// core and takes tens of megabytes that outlive its context. Start it before SDL starts in
// this process, do other work, then take the answer.
class OpenGlProbe {
public:
    // Forks the child at once; with no fork (or no pipe) the answer is nothing.
    OpenGlProbe();
    // Ends a child whose answer was never taken.
    ~OpenGlProbe();
    OpenGlProbe(const OpenGlProbe&) = delete;
    OpenGlProbe& operator=(const OpenGlProbe&) = delete;

    // The renderer's name, or nothing when no OpenGL context could be made before the
    // deadline (no display, no OpenGL, a driver that hangs: the child is then killed).
    std::optional<std::string> Answer(std::chrono::milliseconds timeout);

    // True for OpenGL drawn by the processor: Mesa's llvmpipe, softpipe and swrast, and
    // Microsoft's Basic Render Driver (WSL without a GPU).
    static bool IsSoftware(std::string_view renderer);

private:
    void Reap();

    pid_t child_ = -1;
    int from_ = -1;
};

}  // namespace platform
