// The page's renderer against the desktop's window: the same draw lists through SdlRenderer
// (SDL's software renderer) and through WebRenderer onto a canvas done on the CPU as WebGL
// does it must give the same picture, pixel for pixel up to the two samplers' and the two
// text rasterisers' edges. Then what only the page does: the device's pixel ratio, frames
// skipped while hidden or unchanged, pictures the browser dropped, an atlas sent in bands.
#include "platform/web/WebRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/Pictures.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/web/StbTextRasterizer.h"
#include "tests/platform/media/PixelProbe.h"
#include "tests/platform/sdl/SdlTestSupport.h"
#include "tests/platform/web/SoftwareGraphics.h"

namespace platform {
namespace {

DrawItem Rect(Vec2 center, Vec2 size, Color color, Sprite sprite = {}) {
    DrawItem item;
    item.center = center;
    item.size = size;
    item.color = color;
    item.sprite = sprite;
    return item;
}

DrawItem Label(std::string_view text, Vec2 center, float fontSize, Color color,
               TextAlign align = TextAlign::Center, bool bold = false) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text = text;
    item.center = center;
    item.size = {800, fontSize * 1.5f};
    item.fontSize = fontSize;
    item.color = color;
    item.align = align;
    item.bold = bold;
    return item;
}

// The game's own pictures and two of the tests': a blue-left, green-right block, and a
// soft disc whose edge shows how alpha blends.
struct Book {
    PictureBook book;
    Sprite halves, disc, cell, background, bar;
    Book() {
        Pixmap pm(32, 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x)
                pm.at(x, y) = x < 16 ? 0x0000FFFFu : 0x00FF00FFu;
        }
        halves = book.Add("halves", pm);
        Pixmap round(64, 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
                const int a = static_cast<int>(std::clamp((30 - d) * 64, 0.0, 255.0));
                round.at(x, y) = 0xFF804000u | static_cast<std::uint32_t>(a);
            }
        }
        disc = book.Add("disc", round);
        cell = book.Add("cell_2", Pictures::Paint("cell_2"));
        background = book.Add("background_day", Pictures::Paint("background_day"));
        bar = book.Add("fill_bar", Pictures::Paint("fill_bar"));
    }
};

struct Difference {
    double mean = 0;      // mean absolute difference per channel, 0..255
    double farShare = 0;  // share of pixels with a channel more than 40 apart
};

Difference Compare(const Pixmap& sdl, const std::vector<std::uint8_t>& web) {
    Difference d;
    const std::size_t n = sdl.pixels.size();
    if (web.size() != n * 4 || n == 0) return {255, 1};
    double sum = 0;
    std::size_t far = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const test::Rgba a = test::Rgba::Of(sdl.pixels[i]);
        const int b[3] = {web[i * 4], web[i * 4 + 1], web[i * 4 + 2]};
        const int diff[3] = {std::abs(a.r - b[0]), std::abs(a.g - b[1]), std::abs(a.b - b[2])};
        sum += diff[0] + diff[1] + diff[2];
        if (*std::max_element(diff, diff + 3) > 40) ++far;
    }
    d.mean = sum / (3.0 * n);
    d.farShare = static_cast<double>(far) / n;
    return d;
}

class WebRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseHeadlessSdl();
        dir_ = test::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    Pixmap DesktopShot(PixelSize window, const PictureBook& book, const DrawList& items,
                       Color clear) {
        auto sdl = SdlRenderer::Open({.window = window, .vsync = false});
        EXPECT_NE(sdl, nullptr);
        if (!sdl) return {};
        EXPECT_TRUE(sdl->Upload(book));
        sdl->SetClearColor(clear);
        sdl->Render(items);
        const std::string path = (dir_ / "desktop.png").string();
        EXPECT_TRUE(sdl->SaveScreenshot(path));
        return test::ReadPng(path);
    }

    std::filesystem::path dir_;
    StbTextRasterizer text_;
};

TEST_F(WebRendererTest, DrawsWhatTheDesktopsWindowDraws) {
    const Book b;
    DrawItem half = Rect({0, 400}, {720, 120}, Color::White(), b.halves);
    half.fill = 0.5f;
    DrawItem filling = Rect({0, -520}, {720, 56}, Color::White(), b.bar);
    filling.fill = 0.3f;
    DrawItem turned = Rect({-250, -300}, {300, 300}, Color::White(), b.cell);
    turned.rotation = 30;
    DrawItem tilted = Rect({250, -300}, {400, 60}, Color::Rgba8(255, 0, 0));
    tilted.rotation = -45;
    DrawItem upright =
        Label("Plinkora", {0, 700}, 150, Color::Rgba8(255, 164, 52), TextAlign::Center, true);
    DrawItem turnedText = Label("Score 1234", {0, -650}, 60, Color::White());
    turnedText.rotation = 12;
    const DrawList scene = {
        Rect({0, 0}, Letterbox::kCanvas, Color::White(), b.background),
        Rect({0, 820}, {3000, 100}, Color::Rgba8(40, 60, 90)),  // reaches into the bars
        upright,
        Rect({0, 550}, {320, 80}, Color::White(), b.halves),
        Rect({0, 250}, {-320, 80}, Color::White(), b.halves),            // mirrored
        Rect({0, 100}, {320, 80}, Color::Rgba8(255, 0, 255), b.halves),  // tinted
        half,
        Rect({-200, -50}, {200, 200}, Color::White(), b.cell),
        Rect({200, -50}, {200, 200}, Color{1, 1, 1, 0.5f}, b.cell),  // half faded
        Rect({0, -50}, {240, 240}, Color::White(), b.disc),
        turned,
        tilted,
        filling,
        turnedText,
        Label("Loading...", {-100, -800}, 48, Color::Rgba8(156, 122, 94), TextAlign::Left),
    };
    const Color clear = Color::Rgba8(238, 222, 198);
    // Exactly the canvas's shape, a smaller one, and a wide window with bars on both sides.
    for (const PixelSize window : {PixelSize{540, 960}, PixelSize{270, 480}, PixelSize{700, 600}}) {
        SCOPED_TRACE(std::to_string(window.width) + " x " + std::to_string(window.height));
        const Pixmap desktop = DesktopShot(window, b.book, scene, clear);
        ASSERT_EQ(desktop.width, window.width);
        test::SoftwareGraphics canvas(window);
        WebRenderer web(canvas, text_);
        ASSERT_TRUE(web.Upload(b.book));
        web.SetClearColor(clear);
        web.Render(scene);
        std::vector<std::uint8_t> drawn;
        ASSERT_TRUE(canvas.ReadPixels(window, drawn));
        const Difference d = Compare(desktop, drawn);
        // Measured: at most 0.55 and 0.5 %; a sprite cropped wrongly by its fill gives 1.3
        // and 0.9 %.
        EXPECT_LT(d.mean, 1.2) << "mean difference per channel";
        EXPECT_LT(d.farShare, 0.008) << "pixels far apart";
    }
}

// A 360 x 640 page on a phone whose pixel ratio is 3 has a canvas of 1080 x 1920 device
// pixels: the canvas is drawn at scale 1 and its text rasterised at its full size, texel
// for pixel at whole pixels; the same page at ratio 1 rasterises at the 16-pixel floor.
TEST_F(WebRendererTest, DrawsAtTheDevicesPixelRatio) {
    struct Case {
        PixelSize canvas;
        float fontSize;
        int pixelSize;
    };
    for (const Case c :
         {Case{{1080, 1920}, 40, 40}, Case{{360, 640}, 40, 16}, Case{{720, 1280}, 150, 100}}) {
        SCOPED_TRACE(std::to_string(c.canvas.width));
        test::SoftwareGraphics canvas(c.canvas);
        WebRenderer web(canvas, text_);
        EXPECT_FLOAT_EQ(web.layout().scale, c.canvas.width / 1080.0f);
        web.Render({Label("Best", {13.3f, 7.7f}, c.fontSize, Color::White())});
        ASSERT_EQ(canvas.lastQuads.size(), 1u);
        const Quad& q = canvas.lastQuads[0];
        const auto size = text_.BoxSize("Best", c.pixelSize, false);
        ASSERT_TRUE(size);
        EXPECT_FLOAT_EQ(q.x1 - q.x0, static_cast<float>(size->width));
        EXPECT_FLOAT_EQ(q.y3 - q.y0, static_cast<float>(size->height));
        EXPECT_EQ(q.x0, std::round(q.x0));
        EXPECT_EQ(q.y0, std::round(q.y0));
        // The pointer maps back through the same letterbox.
        const Vec2 at = web.WindowToCanvas(web.layout().CanvasToWindow({-300, 700}));
        EXPECT_NEAR(at.x, -300, 0.01f);
        EXPECT_NEAR(at.y, 700, 0.01f);
    }
}

TEST_F(WebRendererTest, DrawsOnlyWhatIsNewAndNothingWhileThePageIsHidden) {
    const Book b;
    test::SoftwareGraphics canvas({540, 960});
    WebRenderer web(canvas, text_);
    ASSERT_TRUE(web.Upload(b.book));
    const DrawList one = {Rect({0, 0}, {200, 200}, Color::White(), b.cell),
                          Label("12", {0, 300}, 80, Color::White())};
    web.Render(one);
    web.Render(one);
    EXPECT_EQ(canvas.frames, 1);
    EXPECT_EQ(web.textStats().rasterised, 1);
    canvas.hidden = true;
    web.Render({Rect({0, 0}, {100, 100}, Color::White())});
    EXPECT_EQ(canvas.frames, 1);
    canvas.hidden = false;
    web.Render(one);  // shown again: whatever was on screen is gone
    EXPECT_EQ(canvas.frames, 2);
    web.SetClearColor(Color::Rgba8(20, 27, 50));
    web.Render(one);
    EXPECT_EQ(canvas.frames, 3);
    EXPECT_EQ(web.textStats().rasterised, 1) << "the text's texture is kept";
    canvas.Resize({600, 900});  // the window changed: the text has another pixel size
    web.Render(one);
    EXPECT_EQ(canvas.frames, 4);
    EXPECT_EQ(web.presentedFrames(), 4);
    EXPECT_EQ(web.textStats().rasterised, 2);
}

TEST_F(WebRendererTest, PicturesTheBrowserDroppedGoUpAgain) {
    const Book b;
    test::SoftwareGraphics canvas({540, 960});
    WebRenderer web(canvas, text_);
    ASSERT_TRUE(web.Upload(b.book));
    const DrawList scene = {Rect({0, 0}, Letterbox::kCanvas, Color::White(), b.background),
                            Rect({0, 0}, {300, 300}, Color::White(), b.cell),
                            Label("Plinkora", {0, 600}, 120, Color::Black())};
    web.Render(scene);
    std::vector<std::uint8_t> before;
    ASSERT_TRUE(canvas.ReadPixels({540, 960}, before));
    canvas.dropTextures = true;  // a lost WebGL context came back without its textures
    web.Render(scene);
    std::vector<std::uint8_t> after;
    ASSERT_TRUE(canvas.ReadPixels({540, 960}, after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(web.textStats().rasterised, 2);
}

// A new book (the main scene's, while the loading scene shows) goes up a band of rows a
// frame into a texture of its own; the old atlas is drawn until the last band is in.
TEST_F(WebRendererTest, ANewAtlasGoesUpInBandsWhileTheOldOneIsDrawn) {
    Book first;
    test::SoftwareGraphics canvas({270, 480});
    WebRenderer web(canvas, text_);
    ASSERT_TRUE(web.Upload(first.book));
    web.Render({Rect({0, 0}, {200, 200}, Color::White(), first.cell)});
    const int oldAtlas = canvas.lastTexture;

    Book second;
    second.book.Add("board", Pictures::Paint("background_night"));
    second.book.Add("more", Pictures::Paint("background_day"));
    web.Prepare(second.book);
    const int rowsBefore = canvas.rowsFilled;
    int slices = 0;
    int frame = 0;
    while (!web.UploadSlice(second.book)) {
        ++slices;
        web.Render(
            {Rect({0, static_cast<float>(frame++)}, {200, 200}, Color::White(), first.cell)});
        EXPECT_EQ(canvas.lastTexture, oldAtlas);
        ASSERT_LT(slices, 100);
    }
    const int rows = canvas.rowsFilled - rowsBefore;
    EXPECT_GT(rows, 256);
    EXPECT_GE(slices, (rows + 255) / 256);
    web.Render({Rect({0, 0}, {200, 200}, Color::White(), second.cell)});
    EXPECT_NE(canvas.lastTexture, oldAtlas);
    EXPECT_EQ(canvas.liveTextures(), 1u) << "the old atlas is let go";
}

}  // namespace
}  // namespace platform
