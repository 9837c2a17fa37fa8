#include "platform/sdl/TtfText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/sdl/SdlRenderer.h"
#include "platform/widgets/TextLayout.h"
#include "tests/platform/media/PixelProbe.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace platform {
namespace {

using test::Rgba;

// A 540 x 960 window shows the canvas at half size.
constexpr PixelSize kWindow{540, 960};

struct Ink {
    int left = 1 << 30;
    int right = -1;
    int top = 1 << 30;
    int bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

Ink InkOf(const Pixmap& shot) {
    Ink ink;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (Rgba::At(shot, x, y).Luma() <= 64) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// What is measured is what the window draws: the ink of each drawn text lies within the
// measured box and fills it but for the glyphs' own margins, in both faces, at the 16-pixel
// floor and above, on one line and on two.
TEST(TtfText, MeasuresTheTextAsTheWindowDrawsIt) {
    test::UseHeadlessSdl();
    const auto dir = test::ScratchDir("ttf-metrics");
    auto window = SdlRenderer::Open({.window = kWindow, .vsync = false});
    ASSERT_NE(window, nullptr);
    TtfText metrics;
    struct Case {
        const char* text;
        float fontSize;
        bool bold;
    };
    const Case cases[] = {
        {"Reward earned \xC2\xB7 close the advert", 52, true},
        {"Privacy", 36.3f, true},
        {"No web browser here to open the page.", 36, false},
        {"Tiny", 20, false},
        {"You played the 3-wide bar\nThat was the best spot.", 36, false},
    };
    int shots = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.text = c.text;
        item.center = {0, 0};
        item.size = {1000, 400};
        item.fontSize = c.fontSize;
        item.bold = c.bold;
        item.color = Color::White();
        window->Render({item});
        const std::string path = (dir / ("t" + std::to_string(shots++) + ".png")).string();
        ASSERT_TRUE(window->SaveScreenshot(path));
        const Ink ink = InkOf(test::ReadPng(path));
        const int pixels = TextLayout::PixelSize(c.fontSize, window->PixelScale());
        const Vec2 measured = metrics.Measure(c.text, pixels, c.bold);
        ASSERT_GT(ink.right, 0) << "nothing drawn";
        EXPECT_LE(ink.width(), measured.x + 1);
        EXPECT_GE(ink.width(), measured.x - 0.25f * pixels);
        EXPECT_LE(ink.height(), measured.y + 1);
        EXPECT_GE(ink.height(), measured.y - 0.6f * pixels);
    }
    std::filesystem::remove_all(dir);
}

TEST(TtfText, NothingToMeasureIsNothing) {
    TtfText metrics;
    EXPECT_EQ(metrics.Measure("", 20, false), (Vec2{0, 0}));
    EXPECT_EQ(metrics.Measure("abc", 0, false), (Vec2{0, 0}));
    EXPECT_EQ(metrics.Measure("abc", 100000, true), (Vec2{0, 0}));
    // Longer text is wider, a bold face wider still, a second line taller.
    const Vec2 a = metrics.Measure("abc", 20, false);
    EXPECT_GT(metrics.Measure("abcd", 20, false).x, a.x);
    EXPECT_GT(metrics.Measure("abc", 20, true).x, a.x);
    EXPECT_GT(metrics.Measure("abc\nabc", 20, false).y, a.y * 1.5f);
}

}  // namespace
}  // namespace platform
