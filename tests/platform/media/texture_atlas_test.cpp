/*
 * Tests how pictures are packed into one texture and which colours end up around them. Two tests
 * call Pack directly with bare sizes and study the returned rectangles. The others fill a
 * PictureBook, hand it to Build and read the result through Region, WhiteRegion and pixels(), or
 * check that Build refuses. Rectangles exclude their padding, so the helpers grow them by kPad
 * before bounds or overlap are judged, and the copy tests read pixels outside a rectangle on
 * purpose.
 */
#include "platform/media/TextureAtlas.h"

#include <gtest/gtest.h>

#include "tests/platform/media/LogListener.h"

namespace platform {
namespace {

constexpr int kPad = TextureAtlas::kPadding;

// The corner moves back by one padding while width and height gain two, which leaves the picture
// centred in the grown rectangle.
AtlasRect Padded(AtlasRect r) {
    return {r.x - kPad, r.y - kPad, r.w + 2 * kPad, r.h + 2 * kPad};
}

// Strict comparisons let rectangles share an edge: one covering x 0 to 10 and another starting at
// x 10 do not overlap, so padded neighbours may touch.
bool Overlap(AtlasRect a, AtlasRect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A picture whose every pixel is different, so a misplaced copy shows.
Pixmap Numbered(int w, int h, std::uint32_t seed) {
    Pixmap p(w, h);
    // The seed fills the top byte, y the next, x the third, and the lowest is full alpha: with
    // seed 0x11 the pixel at x 2, y 1 is 0x110102FF. Row and column are cut to eight bits, so
    // values start repeating beyond 256 pixels a side.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            p.at(x, y) = seed << 24 | (y & 0xFF) << 16 | (x & 0xFF) << 8 | 0xFF;
    }
    return p;
}

TEST(TextureAtlas, PacksWithoutOverlapInsideTheAtlas) {
    const std::vector<std::vector<PixelSize>> cases = {
        {{128, 128}, {128, 128}, {96, 96}, {512, 40}, {8, 8}, {480, 600}, {4, 4}},
        {{1, 1}, {1, 300}, {300, 1}, {17, 33}, {33, 17}},
        std::vector<PixelSize>(40, PixelSize{100, 60}),
    };
    for (const auto& sizes : cases) {
        const auto layout = TextureAtlas::Pack(sizes, kPad, 2048);
        ASSERT_TRUE(layout.has_value());
        // Must stop the test on a mismatch, because the loop below indexes rects by the position
        // of each input size.
        ASSERT_EQ(layout->rects.size(), sizes.size());
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const AtlasRect r = layout->rects[i];
            EXPECT_EQ(r.w, sizes[i].width);
            EXPECT_EQ(r.h, sizes[i].height);
            const AtlasRect p = Padded(r);
            EXPECT_GE(p.x, 0);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.x + p.w, layout->width);
            EXPECT_LE(p.y + p.h, layout->height);
            // Looking back only at earlier rectangles compares each pair once.
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(Overlap(p, Padded(layout->rects[j]))) << i << " and " << j;
            }
        }
        EXPECT_LE(layout->width, 2048);
        EXPECT_LE(layout->height, 2048);
    }
}

TEST(TextureAtlas, RefusesWhatCannotFit) {
    // Too wide for the limit, and too much area in total.
    EXPECT_FALSE(TextureAtlas::Pack({{300, 10}}, kPad, 256).has_value());
    // Twenty squares of 120 need 288,000 pixels before padding, while a 256 by 256 atlas has
    // 65,536.
    EXPECT_FALSE(
        TextureAtlas::Pack(std::vector<PixelSize>(20, PixelSize{120, 120}), kPad, 256).has_value());
    // Exactly at the limit with its padding still fits.
    EXPECT_TRUE(TextureAtlas::Pack({{256 - 2 * kPad, 256 - 2 * kPad}}, kPad, 256).has_value());
}

TEST(TextureAtlas, CopiesPicturesAndRepeatsTheirEdgesIntoThePadding) {
    PictureBook book;
    const Sprite a = book.Add("a", Numbered(20, 12, 0x11));
    const Sprite b = book.Add("b", Numbered(7, 30, 0x22));
    const auto atlas = TextureAtlas::Build(book, 1024);
    ASSERT_TRUE(atlas.has_value());
    for (Sprite s : {a, b}) {
        const Pixmap& src = book.Get(s);
        const AtlasRect r = atlas->Region(s);
        ASSERT_EQ(r.w, src.width);
        ASSERT_EQ(r.h, src.height);
        const Pixmap& px = atlas->pixels();
        for (int y = 0; y < r.h; ++y) {
            for (int x = 0; x < r.w; ++x)
                ASSERT_EQ(px.at(r.x + x, r.y + y), src.at(x, y));
        }
        // Row 5 and column 3 lie inside both pictures (20 by 12 and 7 by 30), so the same probes
        // work for each. Every padding distance up to kPad must repeat the nearest edge pixel, and
        // the corner must repeat the corner pixel.
        for (int d = 1; d <= kPad; ++d) {
            EXPECT_EQ(px.at(r.x - d, r.y + 5), src.at(0, 5));
            EXPECT_EQ(px.at(r.x + r.w - 1 + d, r.y + 5), src.at(r.w - 1, 5));
            EXPECT_EQ(px.at(r.x + 3, r.y - d), src.at(3, 0));
            EXPECT_EQ(px.at(r.x + 3, r.y + r.h - 1 + d), src.at(3, r.h - 1));
            EXPECT_EQ(px.at(r.x - d, r.y - d), src.at(0, 0));
        }
    }
}

// Alpha is the lowest byte, so a bled pixel has colour above a zero. For the pixel between the two
// dots, red is 255 * 255 / 383 = 169.8, giving 0xAA, and blue is 255 * 128 / 383 = 85.2, giving
// 0x55.
TEST(TextureAtlas, InvisiblePixelsBesideAnEdgeTakeItsColourAndStayInvisible) {
    // A red pixel and a half-transparent blue one, two apart, on nothing.
    Pixmap p(7, 3);
    p.at(1, 1) = 0xFF0000FFu;
    p.at(3, 1) = 0x0000FF80u;
    PictureBook book;
    const Sprite s = book.Add("dots", p);
    const auto atlas = TextureAtlas::Build(book, 1024);
    ASSERT_TRUE(atlas.has_value());
    const AtlasRect r = atlas->Region(s);
    const auto at = [&](int x, int y) { return atlas->pixels().at(r.x + x, r.y + y); };
    EXPECT_EQ(at(1, 1), 0xFF0000FFu) << "visible pixels are left alone";
    EXPECT_EQ(at(3, 1), 0x0000FF80u);
    EXPECT_EQ(at(0, 0), 0xFF000000u) << "beside the red one only";
    EXPECT_EQ(at(1, 2), 0xFF000000u);
    EXPECT_EQ(at(4, 2), 0x0000FF00u) << "beside the blue one only";
    // Between the two: their colours mixed by how visible each is (255 : 128).
    EXPECT_EQ(at(2, 1), 0xAA005500u);
    // Three columns from the blue dot; the pixels expected to change all touch a dot, diagonally
    // at the furthest.
    EXPECT_EQ(at(6, 1), 0u) << "far from both: untouched";
    EXPECT_EQ(at(-1, 0), at(0, 0)) << "the padding repeats the bled edge";
}

TEST(TextureAtlas, PlainRectanglesComeFromAWhiteBlock) {
    PictureBook book;
    book.Add("a", Numbered(10, 10, 0x33));
    const auto atlas = TextureAtlas::Build(book, 256);
    ASSERT_TRUE(atlas.has_value());
    const AtlasRect w = atlas->WhiteRegion();
    // The padding must be white too, so the check covers the grown rectangle and not just the
    // block itself.
    const AtlasRect p = Padded(w);
    for (int y = p.y; y < p.y + p.h; ++y) {
        for (int x = p.x; x < p.x + p.w; ++x)
            EXPECT_EQ(atlas->pixels().at(x, y), 0xFFFFFFFFu);
    }
    // Neither handle came from this book's Add, and both must fall back to the white block.
    EXPECT_EQ(atlas->Region(Sprite{}), w);
    EXPECT_EQ(atlas->Region(Sprite{7}), w);
}

TEST(TextureAtlas, UnusablePicturesAreNamedAndDrawnPlain) {
    test::LogListener log;
    PictureBook book;
    const Sprite empty = book.Add("empty", Pixmap{});
    Pixmap broken(4, 4);
    // Width and height still claim 4 by 4, or 16 pixels, while only 3 are stored.
    broken.pixels.resize(3);
    const Sprite mismatched = book.Add("mismatched", broken);
    const Sprite fine = book.Add("fine", Numbered(5, 5, 0x44));
    const auto atlas = TextureAtlas::Build(book, 256);
    // Bad pictures do not fail the build: they get the white region and a warning with their name,
    // and the good one is still placed.
    ASSERT_TRUE(atlas.has_value());
    EXPECT_EQ(atlas->Region(empty), atlas->WhiteRegion());
    EXPECT_EQ(atlas->Region(mismatched), atlas->WhiteRegion());
    EXPECT_EQ(atlas->Region(fine).w, 5);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "\"empty\""));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "\"mismatched\""));
}

TEST(TextureAtlas, ABookTooLargeForTheTextureIsRefusedWithALogLine) {
    test::LogListener log;
    PictureBook book;
    book.Add("huge", Pixmap(300, 20));
    EXPECT_FALSE(TextureAtlas::Build(book, 256).has_value());
    EXPECT_TRUE(log.Has(LogLevel::Error, "do not fit"));
}

}  // namespace
}  // namespace platform
