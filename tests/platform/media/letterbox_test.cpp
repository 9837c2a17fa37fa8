#include "platform/media/Letterbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace platform {
namespace {

struct FitCase {
    PixelSize window;
    float scale;
    float offsetX;
    float offsetY;
};

TEST(Letterbox, FitsTheCanvasAtOneScaleCentredWithBars) {
    const FitCase cases[] = {
        {{1080, 1920}, 1.0f, 0, 0},                // exact fit
        {{540, 960}, 0.5f, 0, 0},                  // same shape, smaller
        {{1920, 1080}, 0.5625f, 656, 0},           // landscape: bars left and right
        {{720, 1600}, 720.0f / 1080.0f, 0, 160},   // taller phone: bars above and below
        {{1000, 1920}, 1000.0f / 1080.0f, 0, 71},  // odd remainder rounds to a whole pixel
        {{2160, 3840}, 2.0f, 0, 0},                // larger than the canvas
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        const Letterbox box = Letterbox::Fit(Letterbox::kCanvas, c.window);
        EXPECT_FLOAT_EQ(box.scale, c.scale);
        EXPECT_FLOAT_EQ(box.offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(box.offsetY, c.offsetY);
        // The canvas never spills out of the window.
        EXPECT_LE(box.offsetX * 2 + box.Width(), c.window.width + 1.0f);
        EXPECT_LE(box.offsetY * 2 + box.Height(), c.window.height + 1.0f);
    }
}

TEST(Letterbox, TheWindowExtentCoversEveryPixelOfTheWindow) {
    const PixelSize windows[] = {{1080, 1920}, {1100, 520}, {360, 640}, {720, 1600}, {1001, 1920}};
    for (const PixelSize w : windows) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        const Letterbox box = Letterbox::Fit(Letterbox::kCanvas, w);
        const Vec2 extent = box.WindowExtent(w);
        const Vec2 topLeft = box.CanvasToWindow({-extent.x / 2, extent.y / 2});
        const Vec2 bottomRight = box.CanvasToWindow({extent.x / 2, -extent.y / 2});
        EXPECT_LE(topLeft.x, 0.01f);
        EXPECT_LE(topLeft.y, 0.01f);
        EXPECT_GE(bottomRight.x, w.width - 0.01f);
        EXPECT_GE(bottomRight.y, w.height - 0.01f);
        // No more than the one pixel the whole-pixel offsets may cost on each side.
        EXPECT_LE(bottomRight.x - topLeft.x, w.width + 2.01f);
        EXPECT_LE(bottomRight.y - topLeft.y, w.height + 2.01f);
    }
    const Letterbox exact = Letterbox::Fit(Letterbox::kCanvas, {540, 960});
    EXPECT_EQ(exact.WindowExtent({540, 960}), Letterbox::kCanvas);
    EXPECT_EQ(exact.WindowExtent({0, 0}), Letterbox::kCanvas) << "minimised";
}

TEST(Letterbox, MapsCanvasCornersAndCentreToWindowPixels) {
    const Letterbox box = Letterbox::Fit(Letterbox::kCanvas, {1920, 1080});
    const Vec2 topLeft = box.CanvasToWindow({-540, 960});
    EXPECT_FLOAT_EQ(topLeft.x, 656);
    EXPECT_FLOAT_EQ(topLeft.y, 0);
    const Vec2 bottomRight = box.CanvasToWindow({540, -960});
    EXPECT_FLOAT_EQ(bottomRight.x, 656 + 607.5f);
    EXPECT_FLOAT_EQ(bottomRight.y, 1080);
    // y grows upwards on the canvas and downwards in the window.
    EXPECT_LT(box.CanvasToWindow({0, 100}).y, box.CanvasToWindow({0, -100}).y);
}

TEST(Letterbox, RoundTripsCanvasThroughWindowPixels) {
    const PixelSize windows[] = {{1080, 1920}, {1920, 1080}, {333, 777}, {1, 1}};
    const Vec2 points[] = {{0, 0}, {-540, 960}, {540, -960}, {123.5f, -456.25f}, {2000, -3000}};
    for (PixelSize w : windows) {
        const Letterbox box = Letterbox::Fit(Letterbox::kCanvas, w);
        for (Vec2 p : points) {
            const Vec2 back = box.WindowToCanvas(box.CanvasToWindow(p));
            EXPECT_NEAR(back.x, p.x, 0.01f) << w.width << "x" << w.height;
            EXPECT_NEAR(back.y, p.y, 0.01f) << w.width << "x" << w.height;
        }
    }
}

TEST(Letterbox, EmptyWindowKeepsConversionsFinite) {
    for (PixelSize w : {PixelSize{0, 0}, PixelSize{0, 500}, PixelSize{-3, 200}}) {
        const Letterbox box = Letterbox::Fit(Letterbox::kCanvas, w);
        EXPECT_FLOAT_EQ(box.scale, 1.0f);
        const Vec2 p = box.WindowToCanvas({10, 10});
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

struct WindowCase {
    PixelSize usable;
    float fraction;
    PixelSize expected;
};

TEST(Letterbox, SizesTheWindowForTheDisplay) {
    const WindowCase cases[] = {
        {{1600, 1000}, 0.96f, {540, 960}},  // height limits a landscape display
        {{540, 4000}, 1.0f, {540, 960}},    // width limits a tall one
        {{1080, 1920}, 0.5f, {540, 960}},   // the fraction applies
        {{1280, 1024}, 0.9f, {513, 912}},   // whole 9 x 16 steps: no bars
        {{100, 100}, 0.9f, {270, 480}},     // never below a quarter of the canvas
        {{0, 0}, 0.9f, {270, 480}},         // unknown display
    };
    for (const WindowCase& c : cases) {
        const PixelSize got = Letterbox::FitWindow(Letterbox::kCanvas, c.usable, c.fraction);
        EXPECT_EQ(got, c.expected) << c.usable.width << "x" << c.usable.height;
        const Letterbox box = Letterbox::Fit(Letterbox::kCanvas, got);
        EXPECT_EQ(box.offsetX, 0);
        EXPECT_EQ(box.offsetY, 0);
    }
}

}  // namespace
}  // namespace platform
