/*
 * Checks the software painter by drawing shapes into small pixmaps and probing the result. Most
 * checks read single pixels at hand-picked places, while the circle and icon checks compare ink
 * centres, coverage or alpha over a whole pixmap. Pixels are 0xRRGGBBAA with y growing downwards,
 * so the low byte is the alpha. Each pixmap starts out transparent, which is why an alpha of 0
 * means that nothing was drawn there.
 */
#include "platform/media/Painter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "tests/platform/media/PixelProbe.h"

namespace platform {
namespace {

using test::Ink;
using test::Rgba;

TEST(Painter, RoundedRectHasTransparentCornersOpaqueCentreAndSoftEdges) {
    Pixmap pm(64, 64);
    Painter(pm).FillRoundedRect({4, 4, 56, 56}, 16, Color::Rgba8(200, 40, 60));
    EXPECT_EQ(Rgba::At(pm, 5, 5).a, 0);  // cut away by the corner radius
    EXPECT_EQ(Rgba::At(pm, 58, 58).a, 0);
    const Rgba centre = Rgba::At(pm, 32, 32);
    EXPECT_EQ(centre.a, 255);
    EXPECT_EQ(centre.r, 200);
    EXPECT_EQ(centre.g, 40);
    EXPECT_EQ(centre.b, 60);
    EXPECT_EQ(Rgba::At(pm, 32, 5).a, 255);  // straight edge inside
    EXPECT_EQ(Rgba::At(pm, 32, 2).a, 0);    // outside
    // Along the corner's curve some pixels are only partly covered.
    int partial = 0;
    // The walk follows the diagonal from (4, 4) to (19, 19). A radius of 16 leaves the arc about
    // 16 x (1 - 0.707) = 4.7 pixels in from the corner on each axis, so the walk must cross it
    // near (8.7, 8.7).
    for (int i = 0; i < 16; ++i) {
        const int a = Rgba::At(pm, 4 + i, 4 + i).a;
        partial += a > 0 && a < 255;
    }
    EXPECT_GE(partial, 1);
}

TEST(Painter, BlendsStraightAlphaOverWhatIsThere) {
    Pixmap pm(8, 8);
    Painter p(pm);
    p.Clear(Color::Black());
    p.FillRoundedRect({0, 0, 8, 8}, 0, Color{1, 1, 1, 0.5f});
    const Rgba over = Rgba::At(pm, 4, 4);
    // Half of 255 is 127.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(over.r, 128, 1);
    EXPECT_EQ(over.a, 255);
    // Over transparent pixels the colour is kept and only the alpha is partial.
    Pixmap clear(8, 8);
    Painter(clear).FillRoundedRect({0, 0, 8, 8}, 0, Color{1, 0, 0, 0.5f});
    const Rgba alone = Rgba::At(clear, 4, 4);
    EXPECT_EQ(alone.r, 255);
    EXPECT_NEAR(alone.a, 128, 1);
}

TEST(Painter, GradientRunsFromTopColourToBottomColour) {
    Pixmap pm(16, 100);
    Painter(pm).FillRoundedRectGradient({0, 0, 16, 100}, 0, Color::Rgba8(250, 0, 0),
                                        Color::Rgba8(0, 0, 250));
    const Rgba top = Rgba::At(pm, 8, 0);
    const Rgba mid = Rgba::At(pm, 8, 50);
    const Rgba bottom = Rgba::At(pm, 8, 99);
    EXPECT_GT(top.r, 240);
    EXPECT_LT(top.b, 10);
    EXPECT_GT(bottom.b, 240);
    // Row 50 of 100 is halfway down, where each channel has half of its 250, that is 125.
    EXPECT_NEAR(mid.r, 125, 4);
    EXPECT_NEAR(mid.b, 125, 4);
}

TEST(Painter, StrokeDrawsOnlyTheBorderBand) {
    Pixmap pm(40, 40);
    Painter(pm).StrokeRoundedRect({0, 0, 40, 40}, 6, 4, Color::White());
    // The band is 4 pixels wide and lies inside the rectangle: row 1 and column 38 fall in it, row
    // 8 is already past it.
    EXPECT_EQ(Rgba::At(pm, 20, 1).a, 255);
    EXPECT_EQ(Rgba::At(pm, 38, 20).a, 255);
    EXPECT_EQ(Rgba::At(pm, 20, 20).a, 0);
    EXPECT_EQ(Rgba::At(pm, 20, 8).a, 0);
}

TEST(Painter, DropShadowFadesAwayFromTheEdge) {
    Pixmap pm(120, 40);
    Painter(pm).DropShadow({30, 10, 60, 20}, 4, 16, Color{0, 0, 0, 0.8f});
    const int inside = Rgba::At(pm, 60, 20).a;
    // The rectangle spans x from 30 to 90, so the samples at 90, 96 and 119 lie on the edge, 6
    // pixels out and 29 pixels out. Half of 0.8 x 255 is 102.
    const int edge = Rgba::At(pm, 90, 20).a;
    const int near = Rgba::At(pm, 96, 20).a;
    const int far = Rgba::At(pm, 119, 20).a;
    EXPECT_GT(inside, 170);      // the blur reaches 10 px in
    EXPECT_NEAR(edge, 102, 12);  // half of 0.8 right at the edge
    EXPECT_LT(near, edge);
    EXPECT_GT(near, far);
    EXPECT_LT(far, 8);
}

TEST(Painter, EdgeWidthAndOffsetSoftenAndMoveShapes) {
    // Counts the pixels that are neither empty nor solid, which is the size of the soft rim.
    auto partials = [](const Pixmap& m) {
        int n = 0;
        for (std::uint32_t p : m.pixels)
            n += (p & 0xFF) > 0 && (p & 0xFF) < 255;
        return n;
    };
    Pixmap crisp(64, 64);
    Painter(crisp).FillCircle({32, 32}, 20, Color::White());
    Pixmap soft(64, 64);
    Painter s(soft);
    // The edge width is painter state, so it has to be set before the shape it should soften; the
    // offset below works the same way.
    s.SetEdge(6);
    s.FillCircle({32, 32}, 20, Color::White());
    EXPECT_GT(partials(soft), 3 * partials(crisp));

    Pixmap moved(64, 64);
    Painter m(moved);
    m.SetOffset({5, -3});
    m.FillCircle({32, 32}, 20, Color::White());
    const Ink a = Ink::Of(crisp);
    const Ink b = Ink::Of(moved);
    // Comparing with the unmoved circle cancels any half-pixel convention in how the ink centre is
    // measured. The y offset of -3 moves the shape up.
    EXPECT_NEAR(b.cx - a.cx, 5, 0.05);
    EXPECT_NEAR(b.cy - a.cy, -3, 0.05);
}

TEST(Painter, RaisedCellIsLighterTopLeftThanBottomRight) {
    Pixmap pm(128, 128);
    const Color base = Color::Rgba8(62, 128, 240);
    Painter(pm).BevelCell({3, 3, 122, 122}, 20, base);
    // This pixel is inside the rectangle, which starts at 3, but outside the corner arc of radius
    // 20.
    EXPECT_EQ(Rgba::At(pm, 4, 4).a, 0);
    EXPECT_EQ(Rgba::At(pm, 64, 64).a, 255);
    // The bevel bands: just inside the top and left edges against the bottom and right.
    const Rgba top = Rgba::At(pm, 64, 8);
    const Rgba left = Rgba::At(pm, 8, 64);
    const Rgba bottom = Rgba::At(pm, 64, 119);
    const Rgba right = Rgba::At(pm, 119, 64);
    // The samples mirror each other: the rectangle covers 3 to 125, so the centres of pixels 8 and
    // 119 both lie 5.5 pixels from their edge.
    EXPECT_GT(top.Luma(), bottom.Luma() + 40);
    EXPECT_GT(left.Luma(), right.Luma() + 20);
    // The face keeps the base hue: blue stays the strongest channel.
    const Rgba face = Rgba::At(pm, 64, 90);
    EXPECT_GT(face.b, face.r);
    EXPECT_GT(face.b, face.g);
}

TEST(Painter, SunkenCellIsDarkerTopLeftThanBottomRight) {
    Pixmap pm(128, 128);
    Painter(pm).InsetCell({3, 3, 122, 122}, 18, Color::Rgba8(232, 218, 196));
    EXPECT_LT(Rgba::At(pm, 64, 7).Luma(), Rgba::At(pm, 64, 120).Luma());
    EXPECT_LT(Rgba::At(pm, 7, 64).Luma(), Rgba::At(pm, 120, 64).Luma());
}

// Both icon tests loop over this hand-kept list, so a new icon is covered only once it is added
// here.
constexpr std::array kIcons{Icon::Pause,   Icon::Play,     Icon::Home,         Icon::Replay,
                            Icon::SoundOn, Icon::SoundOff, Icon::Sun,          Icon::Moon,
                            Icon::Star,    Icon::Close,    Icon::Continue,     Icon::Bomb,
                            Icon::Spark,   Icon::OneCell,  Icon::ChangePieces, Icon::Video};

// White on a transparent ground puts the whole shape into the alpha channel, which is what the
// comparison of icons reads.
Pixmap DrawIcon(Icon icon) {
    Pixmap pm(96, 96);
    Painter(pm).DrawIcon(icon, {0, 0, 96, 96}, Color::White());
    return pm;
}

TEST(Painter, IconsHaveInkAndSitCentred) {
    for (Icon icon : kIcons) {
        SCOPED_TRACE("icon " + std::to_string(static_cast<int>(icon)));
        const Ink ink = Ink::Of(DrawIcon(icon));
        EXPECT_GT(ink.coverage, 0.05);
        EXPECT_LT(ink.coverage, 0.6);
        // The ink centre may stray by 8 % of the icon's side, about 7.7 pixels.
        EXPECT_NEAR(ink.cx, 48, 96 * 0.08);
        EXPECT_NEAR(ink.cy, 48, 96 * 0.08);
    }
}

TEST(Painter, IconsAreAllDifferentShapes) {
    std::vector<Pixmap> drawn;
    for (Icon icon : kIcons)
        drawn.push_back(DrawIcon(icon));
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            double diff = 0;
            for (std::size_t k = 0; k < drawn[i].pixels.size(); ++k) {
                // The casts to int come before the subtraction because the pixels are unsigned and
                // a negative difference would wrap round.
                diff += std::abs(static_cast<int>(drawn[i].pixels[k] & 0xFF) -
                                 static_cast<int>(drawn[j].pixels[k] & 0xFF)) /
                        255.0;
            }
            // The sum counts a fully changed pixel as 1, so two icons must differ by more than
            // 0.04 x 9216, about 369 pixels' worth of alpha.
            EXPECT_GT(diff / drawn[i].pixels.size(), 0.04) << "icons " << i << " and " << j;
        }
    }
}

TEST(Painter, ShapesClipAtThePixmapBorder) {
    Pixmap pm(16, 16);
    Painter p(pm);
    // The far corner of the pixmap is about 22.6 pixels from the origin, so a radius of 40 covers
    // all of it. The line's ends and the triangle's corners all lie outside, so drawing has to be
    // cut to the pixmap before any pixel is written.
    p.FillCircle({0, 0}, 40, Color::White());
    p.StrokeLine({-50, 8}, {80, 8}, 3, Color::White());
    const std::array far{Vec2{-100, -100}, Vec2{200, -100}, Vec2{50, 300}};
    p.FillPolygon(far, Color::White());
    EXPECT_EQ(Rgba::At(pm, 15, 15).a, 255);
}

}  // namespace
}  // namespace platform
