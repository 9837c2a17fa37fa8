/*
 * Checks how renderer names are sorted into software and hardware, and that a probe without OpenGL
 * ends quickly and leaves no child process behind.
 */
#include "platform/sdl/OpenGlProbe.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>

#include "tests/platform/sdl/SdlTestSupport.h"

namespace platform {
namespace {

TEST(OpenGlProbe, TellsTheSoftwareRasterisersFromGraphicsCards) {
    // A match on "LLVM" alone would not do: one of the hardware names contains it too. An empty
    // name counts as hardware.
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.7, DRM 3.49, 6.1.0)", false},
        {"virgl (Mesa Intel(R) Xe Graphics)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpenGlProbe::IsSoftware(c.renderer), c.software) << c.renderer;
    }
}

TEST(OpenGlProbe, WithoutOpenGlTheAnswerIsNothingAndNoChildIsLeft) {
    // Must come before the probe is created, so that it starts under the dummy driver.
    test::UseHeadlessSdl();
    const auto start = std::chrono::steady_clock::now();
    {
        OpenGlProbe probe;
        EXPECT_EQ(probe.Answer(std::chrono::seconds(5)), std::nullopt);
    }
    // Less than the 5 s allowed above, so the empty answer was a real one and not a timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    {
        // A probe whose answer is never taken is ended with it.
        OpenGlProbe unanswered;
    }
    errno = 0;
    // With no children at all waitpid gives -1 and ECHILD; a child still running would give 0, and
    // an ended one not yet collected its process id.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace platform
