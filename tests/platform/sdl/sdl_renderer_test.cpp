/*
 * Draws lists of DrawItems through the renderer on a headless SDL window and checks what came out.
 * Most tests render, save a screenshot, read the PNG back and sample pixels whose places follow
 * from the canvas scale. Others read the renderer's counters to learn which work was skipped:
 * whole frames, parts of frames, or text rasterising. The later tests deal with the window: driver
 * choice, size, fullscreen, screen saver and remembered place. A frame must have been rendered
 * before a screenshot can be taken, and pictures must be uploaded before their sprites can show.
 */
#include "platform/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/Pictures.h"
#include "platform/widgets/TextRasteriser.h"
#include "tests/platform/media/LogListener.h"
#include "tests/platform/media/PixelProbe.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace platform {
namespace {

using test::Rgba;

// A 270 x 480 window (the smallest allowed) shows the canvas at scale 0.25: canvas (0, 0)
// is pixel (135, 240).
constexpr PixelSize kWindow{270, 480};

// Center and size are in canvas units with y up, so in the default window the centre lands on
// pixel (135 + x / 4, 240 - y / 4). Without a sprite the item is a plain rectangle of its colour;
// a negative width mirrors the sprite.
DrawItem Rect(Vec2 center, Vec2 size, Color color, Sprite sprite = {}) {
    DrawItem item;
    item.center = center;
    item.size = size;
    item.color = color;
    item.sprite = sprite;
    return item;
}

// The box is 800 units wide whatever the text says, so left- or right-aligned text starts or ends
// 400 units from the centre.
DrawItem Text(std::string_view text, Vec2 center, float fontSize, Color color) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text = text;
    item.center = center;
    item.size = {800, fontSize * 1.5f};
    item.fontSize = fontSize;
    item.color = color;
    return item;
}

// Compares each colour channel on its own and ignores alpha. The tolerance takes up rounding in
// scaling and blending.
bool Near(Rgba p, int r, int g, int b, int tolerance = 6) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
}

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseHeadlessSdl();
        // Named after the running test, so that tests of this suite do not write into each other's
        // folder; TearDown deletes it with all the screenshots.
        dir_ = test::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Only an EXPECT here, since gtest's fatal assertions need a function returning void. A null
    // renderer is therefore handed on, and the caller has to assert on it before use.
    std::unique_ptr<SdlRenderer> Open(PixelSize window = kWindow) {
        auto r = SdlRenderer::Open({.window = window, .vsync = false});
        EXPECT_NE(r, nullptr) << "the dummy video driver gave no renderer";
        return r;
    }

    // The frame as the screenshot wrote it.
    Pixmap Shoot(SdlRenderer& r) {
        // The counter gives each shot its own file, shot0.png, shot1.png and so on, so a second
        // frame in one test does not overwrite the first.
        const std::string path = (dir_ / ("shot" + std::to_string(shots_++) + ".png")).string();
        EXPECT_TRUE(r.SaveScreenshot(path));
        return test::ReadPng(path);
    }

    // A book with a 32 x 16 picture: blue left half, green right half.
    static PictureBook Halves(Sprite& halves) {
        // Pixels are 0xRRGGBBAA, so 0x0000FFFF is opaque blue. The sprite comes back through the
        // parameter, and it can be drawn as a picture only once the returned book has been
        // uploaded.
        PictureBook book;
        Pixmap pm(32, 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x)
                pm.at(x, y) = x < 16 ? 0x0000FFFFu : 0x00FF00FFu;
        }
        halves = book.Add("halves", pm);
        return book;
    }

    std::filesystem::path dir_;
    int shots_ = 0;
};

TEST_F(SdlRendererTest, APlainRectangleShowsItsColourWhereItWasDrawn) {
    auto r = Open();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->OutputSize(), kWindow);
    r->Render({Rect({200, 300}, {400, 200}, Color::Rgba8(230, 40, 20))});
    const Pixmap shot = Shoot(*r);
    ASSERT_EQ(shot.width, kWindow.width);
    ASSERT_EQ(shot.height, kWindow.height);
    // Centre (200, 300) is pixel (185, 165); the rectangle spans 100 x 50 pixels.
    EXPECT_TRUE(Near(Rgba::At(shot, 185, 165), 230, 40, 20));
    // The rectangle covers pixels x 135 to 235 and y 140 to 190. This sample and the next lie two
    // pixels inside opposite corners; the black ones lie three or four pixels outside the left,
    // bottom and top edges.
    EXPECT_TRUE(Near(Rgba::At(shot, 137, 142), 230, 40, 20));
    EXPECT_TRUE(Near(Rgba::At(shot, 233, 188), 230, 40, 20));
    EXPECT_TRUE(Near(Rgba::At(shot, 131, 165), 0, 0, 0));
    EXPECT_TRUE(Near(Rgba::At(shot, 185, 193), 0, 0, 0));
    EXPECT_TRUE(Near(Rgba::At(shot, 185, 137), 0, 0, 0));
}

TEST_F(SdlRendererTest, TheCanvasIsLetterboxedAndWhatReachesPastItFillsTheBars) {
    auto r = Open({360, 480});
    ASSERT_NE(r, nullptr);
    // The canvas is 1080 x 1920 units, so at 0.25 it is 270 pixels wide; the 90 left over of 360
    // are split into bars of 45 on each side.
    EXPECT_FLOAT_EQ(r->layout().scale, 0.25f);
    EXPECT_FLOAT_EQ(r->layout().offsetX, 45);
    r->SetClearColor(Color::Rgba8(10, 20, 30));
    // The white square is 750 pixels wide on screen and covers the bars too, so the clear colour
    // must not show in this first frame.
    r->Render({Rect({0, 0}, {3000, 3000}, Color::White()),
               Rect({0, 0}, Letterbox::kCanvas, Color::Black())});
    const Pixmap shot = Shoot(*r);
    // The samples sit on both sides of each border: the canvas takes columns 45 to 314, so 44 and
    // 315 are the nearest bar columns.
    EXPECT_TRUE(Near(Rgba::At(shot, 0, 100), 255, 255, 255));
    EXPECT_TRUE(Near(Rgba::At(shot, 44, 100), 255, 255, 255));
    EXPECT_TRUE(Near(Rgba::At(shot, 45, 100), 0, 0, 0));
    EXPECT_TRUE(Near(Rgba::At(shot, 314, 100), 0, 0, 0));
    EXPECT_TRUE(Near(Rgba::At(shot, 315, 100), 255, 255, 255));
    EXPECT_TRUE(Near(Rgba::At(shot, 359, 100), 255, 255, 255));
    // Where nothing is drawn, the bars show their colour.
    r->Render({Rect({0, 0}, Letterbox::kCanvas, Color::Black())});
    const Pixmap bare = Shoot(*r);
    EXPECT_TRUE(Near(Rgba::At(bare, 20, 100), 10, 20, 30));
    EXPECT_TRUE(Near(Rgba::At(bare, 315, 100), 10, 20, 30));
    // The pointer maps through the same letterbox.
    const Vec2 centre = r->WindowToCanvas({180, 240});
    EXPECT_NEAR(centre.x, 0, 0.01f);
    EXPECT_NEAR(centre.y, 0, 0.01f);
    // Column 45 is where the canvas begins, so its top left corner comes back as (-540, 960). With
    // the offset forgotten, x would be -360.
    const Vec2 corner = r->PointsToCanvas({45, 0});
    EXPECT_NEAR(corner.x, -540, 0.01f);
    EXPECT_NEAR(corner.y, 960, 0.01f);
}

TEST_F(SdlRendererTest, SpritesAreTintedCroppedByFillFlippedAndDrawnInOrder) {
    auto r = Open();
    ASSERT_NE(r, nullptr);
    Sprite halves;
    // The book is a temporary that is gone after this statement, so the renderer has to keep all
    // it needs to draw the sprite later.
    ASSERT_TRUE(r->Upload(Halves(halves)));
    // Rows of 320 x 80 canvas units (80 x 20 pixels) from pixel 95 to 175.
    r->Render({
        Rect({0, 600}, {320, 80}, Color::White(), halves),              // as painted
        Rect({0, 200}, {-320, 80}, Color::White(), halves),             // mirrored
        Rect({0, 0}, {320, 80}, Color::Rgba8(255, 0, 0)),               // plain, red
        Rect({0, -200}, {320, 80}, Color::Rgba8(255, 0, 255), halves),  // tinted magenta
        Rect({0, -400}, {320, 80}, Color::Rgba8(255, 0, 0)),            // under ...
        Rect({0, -400}, {160, 80}, Color::Rgba8(255, 255, 0)),          // ... this one
    });
    // Each 80-pixel row runs from 95 to 175 with the picture's colour change at 135, so 105 and
    // 165 fall in different halves. The tint multiplies channel by channel: magenta (255, 0, 255)
    // on green (0, 255, 0) leaves black.
    const Pixmap first = Shoot(*r);
    EXPECT_TRUE(Near(Rgba::At(first, 105, 90), 0, 0, 255));  // y 600 is pixel row 90
    EXPECT_TRUE(Near(Rgba::At(first, 165, 90), 0, 255, 0));
    EXPECT_TRUE(Near(Rgba::At(first, 105, 190), 0, 255, 0));  // mirrored: green on the left
    EXPECT_TRUE(Near(Rgba::At(first, 165, 190), 0, 0, 255));
    EXPECT_TRUE(Near(Rgba::At(first, 135, 240), 255, 0, 0));
    EXPECT_TRUE(Near(Rgba::At(first, 105, 290), 0, 0, 255));  // magenta keeps the blue ...
    EXPECT_TRUE(Near(Rgba::At(first, 165, 290), 0, 0, 0));    // ... and darkens the green
    EXPECT_TRUE(Near(Rgba::At(first, 135, 340), 255, 255, 0));
    EXPECT_TRUE(Near(Rgba::At(first, 100, 340), 255, 0, 0));

    DrawItem half = Rect({0, 400}, {320, 80}, Color::White(), halves);
    // The crop cuts the picture off and does not squeeze it. Half of 95 to 175 ends at 135, and
    // pixel 132 must still be blue; a picture squeezed into that space would already have turned
    // green at 115.
    half.fill = 0.5f;
    DrawItem tinted = Rect({0, 0}, {320, 80}, Color::Rgba8(0, 255, 0));
    // White at half alpha over the black background gives about 128 per channel.
    DrawItem faint = Rect({0, -200}, {320, 80}, Color{1, 1, 1, 0.5f});
    r->Render({half, tinted, faint});
    const Pixmap second = Shoot(*r);
    EXPECT_TRUE(Near(Rgba::At(second, 100, 140), 0, 0, 255));  // the filled half
    EXPECT_TRUE(Near(Rgba::At(second, 132, 140), 0, 0, 255));
    EXPECT_TRUE(Near(Rgba::At(second, 139, 140), 0, 0, 0));  // the rest is not drawn
    EXPECT_TRUE(Near(Rgba::At(second, 165, 140), 0, 0, 0));
    EXPECT_TRUE(Near(Rgba::At(second, 135, 240), 0, 255, 0));
    EXPECT_TRUE(Near(Rgba::At(second, 135, 290), 128, 128, 128));
}

// Canvas y points up and screen y down, so a slip in the sign would turn items the wrong way. The
// 90-degree bar looks the same either way; the 45-degree one tells the directions apart.
TEST_F(SdlRendererTest, RotationTurnsCounterClockwiseAboutTheCentre) {
    auto r = Open();
    ASSERT_NE(r, nullptr);
    DrawItem bar = Rect({0, 0}, {600, 60}, Color::White());
    bar.rotation = 90;
    DrawItem tilted = Rect({0, -600}, {600, 60}, Color::Rgba8(255, 0, 0));
    tilted.rotation = 45;  // rises to the right
    r->Render({bar, tilted});
    const Pixmap shot = Shoot(*r);
    // The bar is 150 x 15 pixels, so upright it reaches 75 pixels above and below row 240, which
    // takes in the samples at 60. Sideways it reaches under 8 pixels, so 40 to the right is black.
    EXPECT_TRUE(Near(Rgba::At(shot, 135, 240 - 60), 255, 255, 255));
    EXPECT_TRUE(Near(Rgba::At(shot, 135, 240 + 60), 255, 255, 255));
    EXPECT_TRUE(Near(Rgba::At(shot, 135 + 40, 240), 0, 0, 0));
    // (0, -600) is pixel (135, 390); counter-clockwise 45 degrees puts the right end up.
    EXPECT_TRUE(Near(Rgba::At(shot, 135 + 40, 390 - 40), 255, 0, 0));
    EXPECT_TRUE(Near(Rgba::At(shot, 135 + 40, 390 + 40), 0, 0, 0));
}

// Each rectangle here would put white in the middle of the window if its broken or zero value were
// ignored, so a single lit pixel means that something was not skipped.
TEST_F(SdlRendererTest, BrokenItemsAreSkipped) {
    auto r = Open();
    ASSERT_NE(r, nullptr);
    const float nan = std::nanf("");
    DrawItem empty = Rect({0, 0}, {400, 400}, Color::White());
    empty.fill = 0;
    // Copies the item whose fill is 0, then replaces the fill: NaN needs its own case because it
    // compares false with every bound.
    DrawItem nanFill = empty;
    nanFill.fill = nan;
    r->Render({
        Rect({nan, 0}, {400, 400}, Color::White()),
        Rect({0, 0}, {nan, 400}, Color::White()),
        Rect({0, 0}, {0, 400}, Color::White()),
        Rect({0, 0}, {400, 400}, Color{1, 1, 1, 0}),
        Rect({0, 0}, {400, 400}, Color{1, 1, 1, nan}),
        empty,
        nanFill,
        Text("lost", {0, 0}, nan, Color::White()),
        Text("huge", {0, 0}, 1e9f, Color::White()),
    });
    const Pixmap shot = Shoot(*r);
    for (std::uint32_t p : shot.pixels) {
        // The mask drops the alpha byte, the lowest one, and leaves red, green and blue. Fatal, so
        // that a bad frame stops at its first pixel and does not report up to 129600 of them.
        ASSERT_EQ(p & 0xFFFFFF00u, 0u);
    }
}

TEST_F(SdlRendererTest, TextIsDrawnAtItsSizeAndAlignment) {
    auto r = Open();
    ASSERT_NE(r, nullptr);
    // Counts the pixels brighter than mid-grey in a half-open box: x1 and y1 are not included, so
    // (y, y + 1) examines one row.
    auto bright = [](const Pixmap& shot, int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                n += Rgba::At(shot, x, y).Luma() > 128;
        }
        return n;
    };
    DrawItem left = Text("8888", {0, 500}, 150, Color::White());
    left.align = TextAlign::Left;  // the box spans canvas x -400..400: pixels 35..235
    DrawItem right = Text("8888", {0, -500}, 150, Color::White());
    right.align = TextAlign::Right;
    // Text is centred unless told otherwise, so this item is looked for evenly about column 135,
    // from 87 to 182.
    DrawItem bold = Text("8888", {0, 0}, 150, Color::White());
    bold.bold = true;
    r->Render({left, bold, right});
    const Pixmap shot = Shoot(*r);
    // Rows: the left text at pixel 115, the bold one at 240, the right one at 365.
    EXPECT_GT(bright(shot, 35, 135, 100, 130), 40);
    // Ink in the box's near end is not enough to prove the alignment; the far side must be empty
    // as well, or centred text could pass.
    EXPECT_EQ(bright(shot, 150, 270, 100, 130), 0);
    EXPECT_GT(bright(shot, 135, 235, 350, 380), 40);
    EXPECT_EQ(bright(shot, 0, 125, 350, 380), 0);
    EXPECT_GT(bright(shot, 87, 183, 225, 255), 40);
    EXPECT_EQ(bright(shot, 0, 70, 225, 255), 0);
    // 150 canvas units are 38 pixels on screen; DejaVu's digits stand 0.73 em tall.
    int top = -1, bottom = -1;
    // Scans row by row about the text's centre row, 115; top keeps the first lit row and bottom
    // ends on the last.
    for (int y = 90; y < 140; ++y) {
        if (bright(shot, 35, 135, y, y + 1) > 0) {
            if (top < 0) top = y;
            bottom = y;
        }
    }
    // 38 pixels times 0.73 is 27.7, hence 28; the 3 allows for edge rows too faint to count as
    // bright. With nothing drawn both stay -1, which makes a height of 1 and fails.
    EXPECT_NEAR(bottom - top + 1, 28, 3);
}

// Capitals at least 11 pixels tall in the smallest portrait window the game is played in,
// even for its smallest text (30 canvas units, a third of that on screen), while larger text
// keeps scaling; the largest text in the largest window is drawn whole.
TEST_F(SdlRendererTest, TextStaysReadableInSmallWindowsAndWholeInLargeOnes) {
    // minCap and maxCap bound the height in pixels of the capitals as measured on the screenshot,
    // not the font size.
    struct Case {
        PixelSize window;
        float fontSize;
        int minCap;
        int maxCap;
    };
    // A 360-pixel window has scale 1/3, so size 30 would come to 10 pixels and is raised to 16,
    // while 150 gives 50. At 2160 pixels the scale is 2, so 160 gives 320. Capitals of 0.73 em are
    // then 11.7, 36.5 and 233.6 pixels tall, each within its row's bounds.
    const Case cases[] = {
        {{360, 640}, 30, 11, 13},       // floored: 16 px
        {{360, 640}, 150, 34, 38},      // 50 px, as scaled
        {{2160, 3840}, 160, 228, 240},  // 320 px, the title's size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + " wide, size " + std::to_string(c.fontSize));
        auto r = Open(c.window);
        ASSERT_NE(r, nullptr);
        DrawItem item = Text("HIH", {0, 0}, c.fontSize, Color::White());
        item.bold = true;
        r->Render({item});
        const Pixmap shot = Shoot(*r);
        // leftmost starts past the right edge and the others at -1, so the first bright pixel sets
        // them all. If none is found, top stays -1 and the assertion after the loop ends the test.
        int top = -1, bottom = -1, leftmost = shot.width, rightmost = -1;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                if (Rgba::At(shot, x, y).Luma() <= 128) continue;
                if (top < 0) top = y;
                bottom = y;
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
        ASSERT_GE(top, 0) << "nothing drawn";
        EXPECT_GE(bottom - top + 1, c.minCap);
        EXPECT_LE(bottom - top + 1, c.maxCap);
        // Whole: clear of every edge of the window.
        EXPECT_GT(top, 0);
        // Ink on the outermost row or column would suggest that the glyphs were cut off there, so
        // each side needs at least one dark line.
        EXPECT_LT(bottom, shot.height - 1);
        EXPECT_GT(leftmost, 0);
        EXPECT_LT(rightmost, shot.width - 1);
    }
}

TEST_F(SdlRendererTest, LineBreaksStackTheLines) {
    auto r = Open();
    ASSERT_NE(r, nullptr);
    r->Render({Text("88\n88", {0, 0}, 150, Color::White())});
    const Pixmap shot = Shoot(*r);
    // Rows with ink, around the centre row 240: two bands of glyphs with a gap between.
    std::vector<bool> inked;
    // Marks each row that has at least one bright pixel. An 8 has ink on each of its rows, so one
    // line of text makes one unbroken band.
    for (int y = 160; y < 320; ++y) {
        bool any = false;
        for (int x = 0; x < shot.width; ++x)
            any = any || Rgba::At(shot, x, y).Luma() > 128;
        inked.push_back(any);
    }
    int bands = 0;
    // A band is counted where an inked row follows a blank one, so blank, ink, ink, blank, ink
    // counts 2. The check for i == 0 comes first because there is no row before it to read.
    for (std::size_t i = 0; i < inked.size(); ++i)
        bands += inked[i] && (i == 0 || !inked[i - 1]);
    EXPECT_EQ(bands, 2);
}

// The renderer compares each list with the frame it last drew. The tests read presentedFrames
// before and after a Render to see whether it drew.
TEST_F(SdlRendererTest, AFrameLikeTheOneOnScreenIsNotDrawnAgain) {
    auto r = Open();
    ASSERT_NE(r, nullptr);
    const std::string score = "Score: 7";
    const DrawList first{Rect({0, 0}, {200, 200}, Color::White()),
                         Text(score, {0, 300}, 60, Color::White())};
    r->Render(first);
    ASSERT_EQ(r->presentedFrames(), 1);
    struct Case {
        const char* name;
        std::function<void(DrawList&)> change;
        bool drawn;
    };
    // The same text in another buffer, as a fresh frame's strings are.
    const std::string sameScore = score;
    // Text has to be compared by its characters, not by its address. The last row leaves the first
    // item as it was, so comparing only the items both lists share would miss the removal.
    const Case cases[] = {
        {"nothing changed", [](DrawList&) {}, false},
        {"same text elsewhere in memory", [&](DrawList& l) { l[1].text = sameScore; }, false},
        {"moved", [](DrawList& l) { l[0].center.x += 0.5f; }, true},
        {"recoloured", [](DrawList& l) { l[0].color.a = 0.5f; }, true},
        {"cropped", [](DrawList& l) { l[0].fill = 0.5f; }, true},
        {"another text", [](DrawList& l) { l[1].text = "Score: 8"; }, true},
        {"one item fewer", [](DrawList& l) { l.pop_back(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changes are made to a copy, and the loop ends by rendering first again, so each case is
        // compared with the same frame and not with the case before it.
        DrawList list = first;
        c.change(list);
        const int before = r->presentedFrames();
        r->Render(list);
        EXPECT_EQ(r->presentedFrames() - before, c.drawn ? 1 : 0);
        r->Render(first);
    }
    const int before = r->presentedFrames();
    // The list is the one already on screen, so without this call the next Render would be
    // skipped, as in the case where nothing changed.
    r->Invalidate();
    r->Render(first);
    EXPECT_EQ(r->presentedFrames(), before + 1) << "an exposed window is drawn again";
    // The items are the same as before, so the new clear colour alone has to bring about the
    // redraw.
    r->SetClearColor(Color::Rgba8(1, 2, 3));
    r->Render(first);
    EXPECT_EQ(r->presentedFrames(), before + 2) << "the bars' colour is on screen too";
    const Pixmap shot = Shoot(*r);
    EXPECT_TRUE(Near(Rgba::At(shot, 135, 240), 255, 255, 255)) << "the skipped frames kept it";
}

TEST_F(SdlRendererTest, TextSeenAgainIsNotRasterisedAgain) {
    auto r = Open();
    ASSERT_NE(r, nullptr);
    DrawItem regular = Text("Score: 120", {0, 0}, 80, Color::White());
    DrawItem bold = regular;
    bold.bold = true;
    // In turn, so that no frame repeats the one on screen.
    for (int frame = 0; frame < 5; ++frame)
        r->Render(frame % 2 ? DrawList{regular, bold} : DrawList{bold, regular});
    // Five frames of two texts make ten requests: the first frame rasterises both, and the other
    // eight are served from the cache.
    EXPECT_EQ(r->textStats().rasterised, 2);
    EXPECT_EQ(r->textStats().hits, 8);
    // Alignment does not change a single line's texture.
    DrawItem left = regular;
    // The list is also new to the renderer, so the frame is drawn and the text really is looked
    // up; a skipped frame would prove nothing.
    left.align = TextAlign::Left;
    r->Render({left});
    EXPECT_EQ(r->textStats().rasterised, 2);
    // Same string at another size on screen is another texture.
    DrawItem bigger = regular;
    // 80 units are 20 pixels on screen and 120 are 30, both above the smallest size of 16, so the
    // two do not end up at the same pixel size.
    bigger.fontSize = 120;
    r->Render({bigger});
    EXPECT_EQ(r->textStats().rasterised, 3);
}

TEST_F(SdlRendererTest, TheTextCacheLetsTheLeastRecentlyUsedGo) {
    auto r = Open();
    ASSERT_NE(r, nullptr);
    std::vector<std::string> texts;
    // Builds all the strings before any item refers to them, so that the vector does not grow and
    // move its strings while the draw list is in use.
    for (int i = 0; i < 300; ++i)
        texts.push_back(std::string("n").append(std::to_string(i)));
    DrawList items;
    for (const std::string& t : texts)
        items.push_back(Text(t, {0, 0}, 40, Color::White()));
    // One frame asks for more strings than the cache holds. Of 300, 256 stay and 44 go, and as
    // they are used in list order, those that go are n0 to n43.
    r->Render(items);
    EXPECT_EQ(r->textStats().cached, 256);
    EXPECT_EQ(r->textStats().evicted, 44);
    // The newest strings are still held; the oldest were let go and come back rasterised.
    const int before = r->textStats().rasterised;
    r->Render({Text("n299", {0, 0}, 40, Color::White())});
    EXPECT_EQ(r->textStats().rasterised, before);
    // n0 was among the 44 let go, so it costs one more rasterising; n299, used last, cost none.
    r->Render({Text("n0", {0, 0}, 40, Color::White())});
    EXPECT_EQ(r->textStats().rasterised, before + 1);
}

// The window draws the pixels of the rasteriser it is given, tinted by the text's colour and
// blended by their alpha, centred on the text, and asks for each string once.
TEST_F(SdlRendererTest, TextsAreDrawnFromTheRasteriserTheWindowIsGiven) {
    struct Asked {
        std::string text;
        int pixelSize;
        bool bold;
    };
    class Blocks final : public TextRasteriser {
    public:
        // Gives the same 40 x 20 as the pixmap below, whatever the text, so that measured and
        // drawn size agree.
        Vec2 Measure(std::string_view, int, bool) override { return {40, 20}; }
        std::optional<Pixmap> Rasterise(std::string_view text, int pixelSize, bool bold,
                                        TextAlign) override {
            // Copies the text out of its view, because asked is read after the call, when the
            // viewed characters may be gone.
            asked.push_back({std::string(text), pixelSize, bold});
            // 40 x 20: ten opaque white columns, ten at half alpha, twenty clear.
            Pixmap pixmap(40, 20);
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 40; ++x)
                    pixmap.at(x, y) = x < 10 ? 0xFFFFFFFFu : x < 20 ? 0xFFFFFF80u : 0xFFFFFF00u;
            }
            return pixmap;
        }
        std::vector<Asked> asked;
    };
    // Declared before the renderer, which gets a plain pointer to it, so it is destroyed after the
    // renderer.
    Blocks blocks;
    auto r = SdlRenderer::Open({.window = kWindow, .vsync = false, .text = &blocks});
    ASSERT_NE(r, nullptr);
    DrawItem label = Text("label", {0, 0}, 100, Color::Rgba8(255, 0, 0));
    label.bold = true;
    r->Render({label});
    // The extra square makes this frame differ from the last, so it is drawn and not skipped. One
    // request in total then shows that the label's texture was used again.
    r->Render({label, Rect({0, 400}, {40, 40}, Color::White())});
    ASSERT_EQ(blocks.asked.size(), 1u);
    EXPECT_EQ(blocks.asked[0].text, "label");
    // 100 canvas units at scale 0.25 are 25 pixels: the rasteriser is asked for the size on
    // screen, not the size on the canvas.
    EXPECT_EQ(blocks.asked[0].pixelSize, 25);
    EXPECT_TRUE(blocks.asked[0].bold);
    // Canvas (0, 0) is pixel (135, 240): the block spans x 115..154, y 230..249.
    const Pixmap shot = Shoot(*r);
    EXPECT_TRUE(Near(Rgba::At(shot, 120, 240), 255, 0, 0));
    // Column 130 lies among the half-clear ones, 125 to 134, so red at alpha 0x80 over black gives
    // about 128. Column 120 is opaque and 145 is clear; row 226 is above the block.
    EXPECT_TRUE(Near(Rgba::At(shot, 130, 240), 128, 0, 0, 10));
    EXPECT_TRUE(Near(Rgba::At(shot, 145, 240), 0, 0, 0));
    EXPECT_TRUE(Near(Rgba::At(shot, 120, 226), 0, 0, 0));
}

TEST_F(SdlRendererTest, TheScreenshotShowsTheLastFrameEvenAfterItsTextsAreGone) {
    auto r = Open();
    ASSERT_NE(r, nullptr);
    {
        std::string label = "888";
        r->Render({Text(label, {0, 0}, 200, Color::White())});
        // The new text has the same length and fits the string's storage, and the string itself is
        // gone when the scope ends. A screenshot that read the text again would find dots or freed
        // memory in place of the eights.
        label.assign("...");  // the scene's string changes after the frame
    }
    const Pixmap shot = Shoot(*r);
    int bright = 0;
    for (std::uint32_t p : shot.pixels)
        bright += Rgba::Of(p).Luma() > 128;
    EXPECT_GT(bright, 150);
}

TEST_F(SdlRendererTest, ScreenshotFailuresAreLoggedAndReported) {
    auto r = Open();
    ASSERT_NE(r, nullptr);
    test::LogListener log;
    // No Render has happened yet, so there is nothing to save: the call returns false and logs
    // why.
    EXPECT_FALSE(r->SaveScreenshot((dir_ / "early.png").string()));
    EXPECT_TRUE(log.Has(LogLevel::Error, "no frame"));
    // An empty list still counts as a frame, so the next failure comes from the path, whose
    // folders do not exist, and no longer from the lack of a frame.
    r->Render({});
    const std::string bad = (dir_ / "missing" / "folder" / "shot.png").string();
    EXPECT_FALSE(r->SaveScreenshot(bad));
    EXPECT_TRUE(log.Has(LogLevel::Error, bad));
}

TEST_F(SdlRendererTest, PicturesThatCannotBeUploadedAreDrawnAsPlainRectangles) {
    auto r = Open();
    ASSERT_NE(r, nullptr);
    test::LogListener log;
    PictureBook book;
    const Sprite huge = book.Add("huge", Pixmap(5000, 4));
    // The picture is 5000 pixels wide and is refused. The sprite handle from the book stays usable
    // in a draw list, and the item falls back to its plain colour.
    EXPECT_FALSE(r->Upload(book));
    EXPECT_TRUE(log.Has(LogLevel::Error, "plain rectangles"));
    r->Render({Rect({0, 0}, {200, 200}, Color::Rgba8(0, 200, 100), huge)});
    EXPECT_TRUE(Near(Rgba::At(Shoot(*r), 135, 240), 0, 200, 100));
}

TEST_F(SdlRendererTest, TheGamesPicturesFitOneAtlasAndDrawCrisply) {
    auto r = Open();
    ASSERT_NE(r, nullptr);
    PictureBook book;
    // All the pictures go into one book, and Upload has to return true for it: with a failed
    // upload the cell below would be a plain white rectangle.
    Pictures::AddAll(book);
    ASSERT_TRUE(r->Upload(book));
    // A red cell, 160 pixels on screen: its face shows the piece colour.
    r->Render({Rect({0, 0}, {640, 640}, Color::White(), book.Find("cell_0"))});
    const Rgba centre = Rgba::At(Shoot(*r), 135, 250);
    // Only asks that red clearly leads green; a white fallback rectangle would pass the first
    // check but fail the second.
    EXPECT_GT(centre.r, 180);
    EXPECT_LT(centre.g, 110);
}

// What the window shows right now, read from its own pixels (no redraw).
std::vector<std::uint32_t> WindowPixels() {
    // The tests have no handle to the renderer's window, so it is looked up by SDL's window ids,
    // which count up from 1. The highest live id below 4096 wins, which is the window opened last.
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 4096; ++id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id)) window = w;
    }
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    // With no window, no surface or a failed lock the result is empty, so callers must check for
    // that before they compare two results.
    if (!surface || SDL_LockSurface(surface) != 0) return {};
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, which is in bytes and may exceed the width, and only the w
        // pixels of each row are copied. The cast reads four bytes per pixel.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        pixels.insert(pixels.end(), row, row + surface->w);
    }
    SDL_UnlockSurface(surface);
    return pixels;
}

// Draws each change twice, once over the old frame and once from scratch, and wants the two
// windows identical pixel for pixel. Partial drawing goes wrong where items overlap the edge of
// the redrawn area, so the scene is full of overlaps and fractional edges.
TEST_F(SdlRendererTest, AFrameDrawnAgainOnlyWhereItChangedShowsWhatAWholeDrawWould) {
    // The game's pictures at the home screen's sizes: a background past the window's edges,
    // sprites at fractional places, turned, mirrored, cropped and faded, and texts; then
    // each change a frame makes while the window keeps its pixels.
    auto r = Open({540, 960});
    ASSERT_NE(r, nullptr);
    PictureBook book;
    Pictures::AddAll(book);
    ASSERT_TRUE(r->Upload(book));
    r->SetClearColor(Color::Rgba8(40, 30, 20));
    const std::string title = "Plinkora";
    const std::string note = "Fit the pieces.";
    DrawList base{Rect({0, 0}, {1400, 2400}, Color::White(), book.Find("background_day"))};
    // The cases below pick items by index: 0 is the background, 1 to 12 these cells, 13 the turned
    // button, 14 the cloud, 15 the bar, and 16 and 17 the texts. Adding an item in between shifts
    // those numbers.
    for (int i = 0; i < 12; ++i) {
        base.push_back(Rect({-400.3f + i * 71.7f, 500.6f - (i % 3) * 83.1f}, {77.5f, 77.5f},
                            Color::White(), book.Find("cell_" + std::to_string(i % 7))));
    }
    DrawItem turned = Rect({120.25f, -200.5f}, {300.4f, 120.8f}, Color::White().WithAlpha(0.7f),
                           book.Find("button_wide"));
    turned.rotation = 17.5f;
    base.push_back(turned);
    DrawItem mirrored = Rect({-300, -500}, {-200, 180}, Color::White(), book.Find("cloud"));
    base.push_back(mirrored);
    DrawItem bar = Rect({0, -700}, {600, 40}, Color::Rgba8(90, 200, 90));
    bar.fill = 0.37f;
    base.push_back(bar);
    base.push_back(Text(title, {0, 200}, 150, Color::Rgba8(250, 160, 40)));
    base.push_back(Text(note, {0, 80}, 44, Color::Rgba8(120, 90, 60)));

    struct Case {
        const char* name;
        std::function<void(DrawList&)> change;
    };
    const Case cases[] = {
        {"a sprite drifts by a fraction", [](DrawList& l) { l[3].center.x -= 0.37f; }},
        {"a turned sprite turns on", [](DrawList& l) { l[13].rotation += 3.3f; }},
        {"sprites far apart move",
         [](DrawList& l) {
             l[1].center.y += 1.6f;
             l[12].center.x += 2.2f;
             // The width is negative, so scaling it, from -200 to -210, widens the cloud and keeps
             // it mirrored.
             l[14].size.x *= 1.05f;
         }},
        {"a sprite appears under a text",
         [&](DrawList& l) {
             // Index 16 is the title's place, so the new sprite is drawn just before the title and
             // lies under it.
             l.insert(l.begin() + 16,
                      Rect({10.5f, 190.5f}, {90, 90}, Color::White(), book.Find("sparkle")));
         }},
        {"a sprite goes", [](DrawList& l) { l.erase(l.begin() + 5); }},
        {"a crop grows", [](DrawList& l) { l[15].fill = 0.52f; }},
        {"a fade", [](DrawList& l) { l[2].color.a = 0.3f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList next = base;
        c.change(next);
        // Forces a whole draw of base, so that each case starts from the same complete window,
        // whatever the previous case left there.
        r->Invalidate();
        r->Render(base);
        // Read after base has been drawn, so the count can rise only through the one Render that
        // follows.
        const int partly = r->partlyDrawnFrames();
        r->Render(next);
        EXPECT_EQ(r->partlyDrawnFrames(), partly + 1);
        const std::vector<std::uint32_t> changed = WindowPixels();
        r->Invalidate();
        r->Render(next);
        // The count standing still shows that this draw was a whole one; otherwise the comparison
        // would set one partial draw against another.
        EXPECT_EQ(r->partlyDrawnFrames(), partly + 1);
        const std::vector<std::uint32_t> whole = WindowPixels();
        ASSERT_EQ(changed.size(), whole.size());
        // Two failed reads would both be empty and compare as equal, so an empty result must end
        // the test here.
        ASSERT_FALSE(whole.empty());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < whole.size(); ++i)
            differ += changed[i] != whole[i] ? 1 : 0;
        // No tolerance here: one pixel off by a single shade would show as a seam at the edge of
        // the redrawn area.
        EXPECT_EQ(differ, 0u);
    }
    // A new text, or a change over most of the window, draws the whole frame.
    DrawList texts = base;
    texts.back().text = "Clear the lines.";
    r->Render(base);
    // Read after base is back on screen, since that Render may itself have been a partial one.
    const int partly = r->partlyDrawnFrames();
    r->Render(texts);
    DrawList shifted = base;
    // One unit is only half a pixel at this scale, but the background covers the whole window, so
    // the changed area is all of it.
    shifted[0].center.y += 1;
    r->Render(shifted);
    EXPECT_EQ(r->partlyDrawnFrames(), partly);
}

TEST_F(SdlRendererTest, WithoutVideoThereIsNoWindowAndTheReasonIsLogged) {
    // Set after SetUp and before Open, so that starting video fails on an unknown driver. Open
    // then returns null, and the log has to name the driver that was asked for.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    test::LogListener log;
    EXPECT_EQ(SdlRenderer::Open({.vsync = false}), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "no-such-driver"));
}

// With no display and no driver named, SDL's offscreen, dummy and evdev drivers would give a
// window nobody sees; the renderer lets SDL try only the others.
TEST_F(SdlRendererTest, LeftToItselfSdlPicksNoDriverThatShowsNothing) {
    // Holds only the variables that were set. One that was not set has no entry, so the restoring
    // loop leaves it unset and does not make it an empty string.
    std::map<std::string, std::string> kept;
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(name)) kept[name] = value;
        unsetenv(name);
    }
    test::LogListener log;
    auto r = SdlRenderer::Open({.vsync = false});
    // Asked while the renderer is alive, and copied into a string because the name belongs to SDL.
    // Without a renderer SDL may return null, from which a std::string must not be built.
    const std::string driver = r ? SDL_GetCurrentVideoDriver() : "";
    r.reset();
    // The environment is put back before any check, so the early return below cannot leave it
    // changed for later tests.
    for (const auto& [name, value] : kept)
        setenv(name.c_str(), value.c_str(), 1);
    for (const char* unseen : {"offscreen", "dummy", "evdev"}) {
        // Covers both outcomes: if a window opened, its driver is none of these, and if none did,
        // the log must not show that SDL tried one of them.
        EXPECT_NE(driver, unseen);
        EXPECT_FALSE(log.Has(LogLevel::Error, unseen)) << "SDL was let try " << unseen;
    }
    if (!driver.empty()) return;  // a console driver (kmsdrm) may show the game on its own
    // Reached only when no window opened, in which case the failure to start must have been
    // logged.
    EXPECT_TRUE(log.Has(LogLevel::Error, "SDL video did not start"));
}

TEST_F(SdlRendererTest, DefaultWindowFitsTheDisplay) {
    auto r = SdlRenderer::Open({.vsync = false});
    ASSERT_NE(r, nullptr);
    SDL_Rect usable{};
    // The display can be asked only while SDL video is running, hence after Open. The expected
    // size is the canvas's shape fitted into 0.9 of the usable area.
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    EXPECT_EQ(r->OutputSize(),
              Letterbox::FitWindow(Letterbox::kCanvas, {usable.w, usable.h}, 0.9f));
}

TEST_F(SdlRendererTest, FullscreenTogglesBackAndForth) {
    auto r = Open();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->IsFullscreen());
    r->ToggleFullscreen();
    EXPECT_TRUE(r->IsFullscreen());
    r->ToggleFullscreen();
    EXPECT_FALSE(r->IsFullscreen());
}

TEST_F(SdlRendererTest, TheScreensaverMayStartUntilHeldOffUnlessThePlayerChoseOtherwise) {
    auto r = Open();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "SDL's default holds it off from the start";
    {
        test::LogListener log;
        r->AllowScreenSaver(false);
        // Repeats the call on purpose: it changes nothing, so the count below must still be 1.
        r->AllowScreenSaver(false);
        EXPECT_FALSE(SDL_IsScreenSaverEnabled());
        EXPECT_EQ(log.Count(LogLevel::Info), 1) << "one line per change";
        r->AllowScreenSaver(true);
        EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    }
    // The first renderer is closed before the variable is set, so that the next Open starts under
    // the player's setting. That setting then outranks AllowScreenSaver(true).
    r.reset();
    setenv("SDL_VIDEO_ALLOW_SCREENSAVER", "0", 1);
    r = Open();
    ASSERT_NE(r, nullptr);
    r->AllowScreenSaver(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // Environment variables last as long as the process, so this one is removed before other tests
    // run.
    unsetenv("SDL_VIDEO_ALLOW_SCREENSAVER");
}

TEST_F(SdlRendererTest, ARememberedPlaceIsFittedToTheDisplayAndKeptThroughFullscreen) {
    // Declared outside the block because it is filled while the first renderer has video running
    // and used again to choose the second window's place before that window opens.
    SDL_Rect usable{};
    {
        // Off every display: centred on the first, at the remembered size.
        auto r = SdlRenderer::Open({.vsync = false, .place = WindowPlace{{-5000, 10, 300, 500}}});
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
        const WindowPlace place = r->Place();
        // Only the size survives from the remembered place: x -5000 is off the display, and the y
        // of 10 is dropped with it in favour of centring on both axes.
        EXPECT_EQ(place.normal, (WindowPlace::Area{usable.x + (usable.w - 300) / 2,
                                                   usable.y + (usable.h - 500) / 2, 300, 500}));
        EXPECT_FALSE(place.fullscreen);
        EXPECT_EQ(r->OutputSize(), (PixelSize{300, 500}));
    }
    // Offset from the usable corner, so the area starts on the display and is expected back
    // unchanged, unlike the first one.
    const WindowPlace::Area normal{usable.x + 10, usable.y + 20, 300, 500};
    auto r = SdlRenderer::Open({.vsync = false, .place = WindowPlace{normal, true}});
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->IsFullscreen());
    // While fullscreen, Place still reports the area of the normal window and not the display's
    // size; that is what lets the window return to it.
    EXPECT_EQ(r->Place(), (WindowPlace{normal, true}));
    r->ToggleFullscreen();
    EXPECT_EQ(r->Place(), (WindowPlace{normal, false})) << "back in its window, where it was";
}

}  // namespace
}  // namespace platform
