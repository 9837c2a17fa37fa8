/*
 * Checks that NullRenderer takes pictures and frames without a window, counts them, converts
 * pixels to canvas positions and refuses screenshots with a logged error.
 */
#include "platform/media/NullRenderer.h"

#include <gtest/gtest.h>

#include "platform/widgets/Sprite.h"
#include "tests/platform/media/LogListener.h"

namespace platform {
namespace {

TEST(NullRenderer, AcceptsEverythingAndDrawsNothing) {
    NullRenderer r;
    PictureBook book;
    book.Add("a", Pixmap(4, 4));
    // An empty picture still counts as uploaded, just as the empty draw list below still counts as
    // a frame.
    book.Add("b", Pixmap{});
    EXPECT_TRUE(r.Upload(book));
    EXPECT_EQ(r.PicturesUploaded(), 2);
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.text = "x";
    r.Render({DrawItem{}, text});
    r.Render({});
    EXPECT_EQ(r.FramesRendered(), 2);
}

TEST(NullRenderer, MapsPixelsOfA1080By1920Window) {
    const NullRenderer r;
    // The canvas has its origin in the middle and y upwards: pixel (100, 1500) gives 100 - 540 =
    // -440 and 960 - 1500 = -540.
    const struct {
        Vec2 pixel;
        Vec2 canvas;
    } cases[] = {{{540, 960}, {0, 0}},
                 {{0, 0}, {-540, 960}},
                 {{1080, 1920}, {540, -960}},
                 {{100, 1500}, {-440, -540}}};
    for (const auto& c : cases)
        EXPECT_EQ(r.WindowToCanvas(c.pixel), c.canvas);
}

TEST(NullRenderer, ScreenshotsNeedAWindow) {
    test::LogListener log;
    NullRenderer r;
    r.Render({});
    EXPECT_FALSE(r.SaveScreenshot("/tmp/never.png"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "screenshots need a window"));
}

}  // namespace
}  // namespace platform
