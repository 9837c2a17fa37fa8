/*
 * Paints the shell's pictures from simple shapes and hands each to the picture book under the name
 * it is looked up by. The picture functions return a finished Pixmap, while the icon shapes only
 * draw in the ink they are given, so that Icon can run them once as shadow and once in white.
 * Coordinates are pixels from the top left corner, y downwards.
 */
#include "scene/ShellPictures.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/media/Painter.h"
#include "platform/scene/Math.h"
#include "platform/widgets/Sprite.h"

namespace plinkora {

namespace {

using platform::Color;
using platform::Painter;
using platform::Pixmap;
using platform::RectF;
using platform::Vec2;

constexpr int kIcon = 96;
constexpr Color kShadowInk{0, 0, 0, 0.24f};

RectF Whole(const Pixmap& p) {
    return {0, 0, static_cast<float>(p.width), static_cast<float>(p.height)};
}

Pixmap Plate(Color top, Color bottom, Color rim) {
    Pixmap pm(256, 256);
    Painter p(pm);
    const RectF r = Whole(pm).Inset(2);
    p.FillRoundedRectGradient(r, 28, top, bottom);
    p.StrokeRoundedRect(r, 28, 3, rim);
    return pm;
}

Pixmap NightPanel() {
    Pixmap pm(480, 600);
    Painter p(pm);
    const RectF r = Whole(pm).Inset(2);
    p.FillRoundedRectGradient(r, 44, Color::Rgba8(58, 72, 116), Color::Rgba8(40, 52, 90));
    p.StrokeRoundedRect(r, 44, 4, Color::Rgba8(92, 110, 164));
    // The inner line is inset by 4 and its radius is 44 - 4 = 40, so its corners stay parallel to
    // the rim's.
    p.StrokeRoundedRect(r.Inset(4), 40, 2, Color{1, 1, 1, 0.12f});
    return pm;
}

Pixmap Sparkle() {
    Pixmap pm(kIcon, kIcon);
    Painter p(pm);
    const Vec2 c{48, 48};
    p.SoftCircle(c, 40, Color::Rgba8(255, 236, 170, 150));
    std::array<Vec2, 8> points{};
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 4.0f;
        // Long and short radii alternate every 45 degrees: point 0 lies at (92, 48), point 1 at
        // about (54.4, 54.4), point 2 at (48, 92). The odd points make the notches between the
        // four tips.
        const float radius = i % 2 == 0 ? 44.0f : 9.0f;
        points[static_cast<std::size_t>(i)] = {c.x + radius * std::cos(angle),
                                               c.y + radius * std::sin(angle)};
    }
    p.FillPolygon(points, Color::Rgba8(255, 248, 214));
    p.FillCircle(c, 7, Color::White());
    return pm;
}

Pixmap Cloud() {
    Pixmap pm(256, 128);
    Painter p(pm);
    const Color white = Color::White();
    p.SetEdge(3);
    p.FillCircle({80, 80}, 40, white);
    p.FillCircle({132, 62}, 52, white);
    p.FillCircle({186, 82}, 36, white);
    // The bar fills the gaps under the circles and, ending at y = 74 + 46 = 120 like the left
    // circle (80 + 40), gives the cloud a flat base.
    p.FillRoundedRect({44, 74, 176, 46}, 23, white);
    return pm;
}

Pixmap Plain(Color c) {
    Pixmap pm(8, 8);
    Painter(pm).Clear(c);
    return pm;
}

// The picture with its colour multiplied by tint, alpha kept.
Pixmap Tinted(Pixmap pm, Color tint) {
    for (std::uint32_t& px : pm.pixels) {
        // Red is the top byte and alpha the lowest. A white channel tinted by 120 / 255 comes out
        // as 120; a factor above 1 could spill into the neighbouring channel, so tint has to stay
        // within 0 to 1.
        const auto channel = [&](int shift, float by) {
            return static_cast<std::uint32_t>(static_cast<float>((px >> shift) & 0xFFu) * by + 0.5f)
                   << shift;
        };
        px = channel(24, tint.r) | channel(16, tint.g) | channel(8, tint.b) | (px & 0xFFu);
    }
    return pm;
}

// A white icon with the same soft drop shadow as the platform's icons.
template <class Draw>
Pixmap Icon(Draw draw) {
    Pixmap pm(kIcon, kIcon);
    Painter p(pm);
    // The shadow goes first, 3 px lower and with a wider edge. Offset and edge are then set back,
    // or the white shape would lie exactly over its shadow.
    p.SetEdge(3);
    p.SetOffset({0, 3});
    draw(p, kShadowInk);
    p.SetEdge(1);
    p.SetOffset({});
    draw(p, Color::White());
    return pm;
}

void Gear(Painter& p, Color ink) {
    const Vec2 c{48, 48};
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4.0f;
        const Vec2 d{std::cos(a), std::sin(a)};
        // The teeth start at radius 22, near the ring's 20, and not at the centre, so the hole in
        // the gear stays open.
        p.StrokeLine(c + Vec2{d.x * 22, d.y * 22}, c + Vec2{d.x * 38, d.y * 38}, 13, ink);
    }
    p.StrokeCircle(c, 20, 12, ink);
}

void Trophy(Painter& p, Color ink) {
    p.FillRoundedRect({26, 14, 44, 36}, 14, ink);
    // The handles are half circles centred on the bowl's side edges, x = 26 and x = 26 + 44 = 70,
    // so they stand outside it.
    p.StrokeArc({26, 30}, 12, 6, 90, 180, ink);
    p.StrokeArc({70, 30}, 12, 6, -90, 180, ink);
    p.FillRoundedRect({43, 48, 10, 18}, 3, ink);
    p.FillRoundedRect({28, 66, 40, 14}, 4, ink);
}

void Bell(Painter& p, Color ink) {
    p.FillCircle({48, 42}, 24, ink);
    p.FillRoundedRect({24, 42, 48, 24}, 4, ink);
    p.FillRoundedRect({16, 62, 64, 10}, 5, ink);
    p.FillCircle({48, 78}, 8, ink);
    p.FillCircle({48, 16}, 6, ink);
}

void BellOff(Painter& p, Color ink) {
    Bell(p, ink);
    p.StrokeLine({16, 84}, {82, 12}, 9, ink);
}

void Link(Painter& p, Color ink) {
    p.StrokeCircle({48, 48}, 32, 7, ink);
    p.StrokeLine({16, 48}, {80, 48}, 6, ink);
    p.StrokeArc({48, 48}, 32, 6, 0, 360, ink);
    p.StrokeLine({48, 16}, {48, 80}, 6, ink);
}

void Meter(Painter& p, Color ink) {
    p.StrokeArc({48, 60}, 32, 9, 180, -180, ink);
    // The needle is about 31 long, just within the dial's radius of 32.
    p.StrokeLine({48, 60}, {68, 36}, 8, ink);
    p.FillCircle({48, 60}, 8, ink);
}

// A speaker with one wave for each step of the volume.
template <int Waves>
void Speaker(Painter& p, Color ink) {
    const std::array<Vec2, 6> body{{{8, 36}, {24, 36}, {42, 18}, {42, 78}, {24, 60}, {8, 60}}};
    p.FillPolygon(body, ink);
    // The radii are 13, 25 and 37, each arc reaching 48 degrees to either side of the horizontal.
    for (int i = 0; i < Waves; ++i)
        p.StrokeArc({44, 48}, 13.0f + 12.0f * static_cast<float>(i), 7, -48, 96, ink);
}

}  // namespace

void ShellPictures::AddAll(platform::PictureBook& book) {
    book.Add("frame_day", Plate(Color::Rgba8(230, 208, 180), Color::Rgba8(214, 188, 156),
                                Color::Rgba8(198, 170, 136)));
    book.Add("frame_night",
             Plate(Color::Rgba8(52, 66, 108), Color::Rgba8(40, 52, 88), Color::Rgba8(78, 96, 148)));
    book.Add("slot_day", Plate(Color::Rgba8(244, 232, 210), Color::Rgba8(236, 220, 194),
                               Color::Rgba8(222, 202, 172)));
    book.Add("slot_night",
             Plate(Color::Rgba8(44, 56, 94), Color::Rgba8(36, 46, 80), Color::Rgba8(66, 82, 128)));
    book.Add("panel_night", NightPanel());
    // The same colour as kDim, which Shade in SceneBlocks uses.
    book.Add("shade_day", Plain(Color::Rgba8(46, 30, 18, 150)));
    book.Add("shade_night", Plain(Color::Rgba8(6, 10, 24, 170)));
    // Tints a freshly painted cloud, so both themes share one outline.
    book.Add("cloud_night", Tinted(Cloud(), Color::Rgba8(120, 136, 180)));
    book.Add("sparkle", Sparkle());
    book.Add("cloud", Cloud());
    book.Add("icon_gear", Icon(Gear));
    book.Add("icon_trophy", Icon(Trophy));
    book.Add("icon_bell_on", Icon(Bell));
    book.Add("icon_bell_off", Icon(BellOff));
    book.Add("icon_link", Icon(Link));
    book.Add("icon_fps", Icon(Meter));
    book.Add("icon_sound_low", Icon(Speaker<1>));
    book.Add("icon_sound_medium", Icon(Speaker<2>));
    book.Add("icon_sound_high", Icon(Speaker<3>));
}

}  // namespace plinkora
