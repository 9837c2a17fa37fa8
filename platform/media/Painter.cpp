/*
 * Rasterises shapes pixel by pixel: a drawing call supplies a bounding box, a distance function
 * and a colour function, and Paint runs them over the box and passes covered pixels to Blend,
 * which writes the pixmap. Calls layer in order, so later shapes lie over earlier ones; Bevel
 * relies on this for its highlights and DrawIcon for its multi-part icons. The edge width and
 * offset are read by Paint during each call, so they must be set before the shapes they should
 * affect. Clear bypasses both.
 */
#include "platform/media/Painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// Smoothstep: 0 and 1 map to themselves with zero slope at both ends, so a blend driven by it
// starts and stops without a visible crease.
float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

// Signed distance, negative inside. The radius is capped at half the shorter side, which also
// means w and h must not be negative, as std::clamp needs an ordered range. For a 100 x 40 box
// with radius 10, the centre gives qx = -40 and qy = -10, so the result is -10 - 10 = -20, the
// depth below the nearest edge.
float RoundedBoxDistance(Vec2 p, RectF r, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    const Vec2 c = r.Center();
    const float qx = std::fabs(p.x - c.x) - (r.w * 0.5f - radius);
    const float qy = std::fabs(p.y - c.y) - (r.h * 0.5f - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    const float len2 = Dot(ba, ba);
    // h is the position along the segment of the point nearest to p, held to 0..1 so that the ends
    // become round caps. A zero-length segment uses h = 0 and measures the distance to a single
    // point.
    const float h = len2 > 0 ? Clamp01(Dot(pa, ba) / len2) : 0.0f;
    return (pa - ba * h).Length();
}

// Exact signed distance to a simple polygon: nearest edge, sign from the crossing count.
float PolygonDistance(Vec2 p, std::span<const Vec2> v) {
    // Reads v[0], so the polygon must not be empty.
    float d2 = Dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    const std::size_t n = v.size();
    // j trails i by one and starts at the last vertex, which closes the outline without repeating
    // the first point.
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const float len2 = Dot(e, e);
        const float h = len2 > 0 ? Clamp01(Dot(w, e) / len2) : 0.0f;
        const Vec2 b = w - e * h;
        d2 = std::min(d2, Dot(b, b));
        // The half-open height test (>= at one end, < at the other) counts a vertex level with p
        // once rather than twice. Each edge crossed on one side of p flips the sign, so an odd
        // count leaves it negative, meaning inside, whichever way the outline winds.
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d2);
}

// Screen angle (counter-clockwise, y down) of the direction from c to p, in 0..360.
float AngleOf(Vec2 p, Vec2 c) {
    float a = std::atan2(-(p.y - c.y), p.x - c.x) * 180.0f / kPi;
    return a < 0 ? a + 360.0f : a;
}

// The inverse of AngleOf: y is subtracted because pixels grow downwards, so 90 degrees lands
// straight above c.
Vec2 OnCircle(Vec2 c, float radius, float deg) {
    const float a = deg * kPi / 180.0f;
    return {c.x + radius * std::cos(a), c.y - radius * std::sin(a)};
}

// Unsigned distance to the arc's centre line; StrokeArc subtracts half the width to give it
// thickness. A negative sweep is turned into the same arc walked the other way: start 60 with
// sweep -290 becomes from = -230 and span = 290.
float ArcDistance(Vec2 p, Vec2 c, float radius, float startDeg, float sweepDeg) {
    float from = sweepDeg >= 0 ? startDeg : startDeg + sweepDeg;
    const float span = std::fabs(sweepDeg);
    float rel = AngleOf(p, c) - from;
    // std::fmod keeps the sign of its dividend, so 360 is added and the result folded again: -60
    // becomes 300. Start angles outside 0..360 therefore work too.
    rel = std::fmod(std::fmod(rel, 360.0f) + 360.0f, 360.0f);
    if (rel <= span) return std::fabs((p - c).Length() - radius);
    // In the gap the nearest point of the arc is one of its two ends, which gives the stroke round
    // caps.
    const float d1 = (p - OnCircle(c, radius, from)).Length();
    const float d2 = (p - OnCircle(c, radius, from + span)).Length();
    return std::min(d1, d2);
}

RectF Around(Vec2 c, float r) {
    return {c.x - r, c.y - r, 2 * r, 2 * r};
}

// Needs at least one point. The box may have zero width or height, as for a level line; Paint's
// margin or the caller's Inset gives it room.
RectF BoundsOf(std::span<const Vec2> points) {
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (Vec2 p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Red goes in the top byte and alpha in the lowest, so opaque red is 0xFF0000FF. Channels are
// clamped before rounding, since an overflow would spill into the neighbouring byte. Unpack must
// mirror this order.
std::uint32_t Pack(Color c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255)); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

Color Unpack(std::uint32_t p) {
    return {((p >> 24) & 0xFF) / 255.0f, ((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f,
            (p & 0xFF) / 255.0f};
}

}  // namespace

// t is not clamped here, so a value outside 0..1 extrapolates past the end colours; callers with
// computed positions clamp first.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
// White takes c's own alpha, so only the colour moves and the transparency stays; Darker does the
// same with black.
Color Lighter(Color c, float t) {
    return Mix(c, Color{1, 1, 1, c.a}, t);
}
Color Darker(Color c, float t) {
    return Mix(c, Color{0, 0, 0, c.a}, t);
}

// Source-over compositing in straight alpha. Colours are weighted by their alpha and divided by
// the resulting alpha, so a fully transparent pixel adds none of its hidden colour to an edge.
// White at alpha 0.5 over opaque black gives outA = 1 and mid grey. x and y must lie inside the
// target; Paint's clipping ensures that.
void Painter::Blend(int x, int y, Color c, float coverage) {
    const float sa = c.a * coverage;
    if (sa <= 0) return;
    std::uint32_t& px = target_.at(x, y);
    const Color d = Unpack(px);
    const float outA = sa + d.a * (1 - sa);
    if (outA <= 0) return;
    const float keep = d.a * (1 - sa);
    px = Pack({(c.r * sa + d.r * keep) / outA, (c.g * sa + d.g * keep) / outA,
               (c.b * sa + d.b * keep) / outA, outA});
}

// The bounds must enclose the whole shape, because pixels beyond them and the margin are not
// sampled. Both functions receive points in the shape's own coordinates, with the offset already
// removed.
template <class Sdf, class Shade>
void Painter::Paint(RectF bounds, Sdf sdf, Shade shade) {
    // Coverage reaches zero half an edge width outside the shape, so this margin holds the entire
    // soft edge plus rounding.
    const float grow = edge_ + 1;
    const int x0 = std::max(0, static_cast<int>(std::floor(bounds.x + offset_.x - grow)));
    const int y0 = std::max(0, static_cast<int>(std::floor(bounds.y + offset_.y - grow)));
    // The right and bottom limits are exclusive; a shape wholly off the pixmap leaves an empty
    // range and draws nothing.
    const int x1 = std::min(target_.width,
                            static_cast<int>(std::ceil(bounds.x + bounds.w + offset_.x + grow)));
    const int y1 = std::min(target_.height,
                            static_cast<int>(std::ceil(bounds.y + bounds.h + offset_.y + grow)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vec2 p{x + 0.5f - offset_.x, y + 0.5f - offset_.y};
            // Turns distance into coverage across a band edge_ wide centred on the outline. With
            // an edge of 1, distances of -0.5, 0 and 0.5 give 1, 0.5 and 0.
            const float coverage = Clamp01(0.5f - sdf(p) / edge_);
            if (coverage > 0) Blend(x, y, shade(p), coverage);
        }
    }
}

// Overwrites rather than blends, alpha included, so a transparent colour really empties the
// pixmap.
void Painter::Clear(Color c) {
    std::fill(target_.pixels.begin(), target_.pixels.end(), Pack(c));
}

void Painter::FillRoundedRect(RectF r, float radius, Color c) {
    Paint(
        r, [&](Vec2 p) { return RoundedBoxDistance(p, r, radius); }, [&](Vec2) { return c; });
}

// The gradient position is clamped because soft-edge pixels lie slightly outside r, and the height
// is held to at least 1 to avoid dividing by zero.
void Painter::FillRoundedRectGradient(RectF r, float radius, Color top, Color bottom) {
    Paint(
        r, [&](Vec2 p) { return RoundedBoxDistance(p, r, radius); },
        [&](Vec2 p) { return Mix(top, bottom, Clamp01((p.y - r.y) / std::max(r.h, 1.0f))); });
}

void Painter::StrokeRoundedRect(RectF r, float radius, float width, Color c) {
    // The band of the given width just inside the rectangle's edge.
    Paint(
        r,
        [&](Vec2 p) {
            // Folding the distance around the band's middle makes both sides edges: for width 4, d
            // = 0 and d = -4 give 0, while d = -2 gives -2, the band's core.
            const float d = RoundedBoxDistance(p, r, radius);
            return std::fabs(d + width * 0.5f) - width * 0.5f;
        },
        [&](Vec2) { return c; });
}

// Approximates a Gaussian blur by its falloff across an edge, with sigma at half the blur. Alpha
// is half of c's on the outline and about 2% of it at `blur` pixels out. The painted area extends
// to 1.5 blurs, three sigmas, where the remainder is too faint for its cut-off to show.
void Painter::DropShadow(RectF r, float radius, float blur, Color c) {
    const float sigma = std::max(blur, 0.5f) * 0.5f;
    const RectF bounds = r.Inset(-blur * 1.5f);
    Paint(
        bounds, [&](Vec2 p) { return RoundedBoxDistance(p, bounds, radius + blur * 1.5f); },
        [&](Vec2 p) {
            const float d = RoundedBoxDistance(p, r, radius);
            const float a = 0.5f * std::erfc(d / (sigma * std::numbers::sqrt2_v<float>));
            return c.WithAlpha(c.a * a);
        });
}

void Painter::Gloss(RectF r, float radius, float strength) {
    const float bottom = r.y + r.h * 0.55f;
    Paint(
        r,
        [&](Vec2 p) {
            const float box = RoundedBoxDistance(p, r, radius);
            // The sheen ends in a shallow curve, lower in the middle than at the sides.
            const float dx = (p.x - r.Center().x) / (r.w * 0.5f);
            // dx runs from -1 to 1 across the box, so the sheen reaches 55% of the height at the
            // sides and 63% in the middle.
            const float curve = bottom + r.h * 0.08f * (1 - dx * dx);
            // The larger of two distances is the intersection of the shapes: inside the box and
            // above the curve.
            return std::max(box, p.y - curve);
        },
        [&](Vec2 p) {
            // Alpha falls from the full strength at the top to 15% of it at `bottom`, then holds
            // that level down to the curve.
            const float t = Clamp01((p.y - r.y) / (bottom - r.y));
            return Color{1, 1, 1, strength * (1 - t * 0.85f)};
        });
}

void Painter::FillCircle(Vec2 center, float radius, Color c) {
    Paint(
        Around(center, radius), [&](Vec2 p) { return (p - center).Length() - radius; },
        [&](Vec2) { return c; });
}

void Painter::FillCircleGradient(Vec2 center, float radius, Color top, Color bottom) {
    Paint(
        Around(center, radius), [&](Vec2 p) { return (p - center).Length() - radius; },
        [&](Vec2 p) {
            return Mix(top, bottom, Clamp01((p.y - center.y + radius) / (2 * radius)));
        });
}

// The band is centred on the radius, half the width to each side, unlike StrokeRoundedRect, whose
// band lies wholly inside.
void Painter::StrokeCircle(Vec2 center, float radius, float width, Color c) {
    Paint(
        Around(center, radius + width),
        [&](Vec2 p) { return std::fabs((p - center).Length() - radius) - width * 0.5f; },
        [&](Vec2) { return c; });
}

void Painter::SoftCircle(Vec2 center, float radius, Color c) {
    Paint(
        Around(center, radius), [&](Vec2 p) { return (p - center).Length() - radius; },
        [&](Vec2 p) {
            const float t = Clamp01((p - center).Length() / radius);
            // The squared falloff leaves a quarter of the alpha halfway out and none at the rim,
            // so the disc shows no outline.
            const float fall = (1 - t) * (1 - t);
            return c.WithAlpha(c.a * fall);
        });
}

void Painter::FillPolygon(std::span<const Vec2> points, Color c) {
    // Fewer than three points enclose no area, and the helpers below could not read an empty span.
    if (points.size() < 3) return;
    Paint(
        BoundsOf(points), [&](Vec2 p) { return PolygonDistance(p, points); },
        [&](Vec2) { return c; });
}

void Painter::StrokeLine(Vec2 a, Vec2 b, float width, Color c) {
    const RectF box = BoundsOf(std::array{a, b});
    // The box around a level or upright line has no thickness, so it is widened by the full width,
    // which also covers the round caps.
    Paint(
        box.Inset(-width), [&](Vec2 p) { return SegmentDistance(p, a, b) - width * 0.5f; },
        [&](Vec2) { return c; });
}

void Painter::StrokeArc(Vec2 center, float radius, float width, float startDeg, float sweepDeg,
                        Color c) {
    Paint(
        Around(center, radius + width),
        [&](Vec2 p) { return ArcDistance(p, center, radius, startDeg, sweepDeg) - width * 0.5f; },
        [&](Vec2) { return c; });
}

// Shades a cell in one pass: a vertical face gradient, a bevel lit by edge direction, then a thin
// rim. Sizes follow the shorter side, so a 100-pixel cell gets a 10-pixel bevel when raised and 7
// when sunken. The sunken version swaps light and dark, which makes the same light read as a
// hollow.
void Painter::Bevel(RectF r, float radius, Color base, bool raised) {
    const float side = std::min(r.w, r.h);
    const float bevel = side * (raised ? 0.10f : 0.07f);
    // Light falls from the top-left; y grows downwards.
    const Vec2 light{-0.6f, -0.8f};
    const Color high = raised ? Lighter(base, 0.50f) : Darker(base, 0.22f);
    const Color low = raised ? Darker(base, 0.38f) : Lighter(base, 0.28f);
    const Color faceTop = raised ? Lighter(base, 0.12f) : Darker(base, 0.04f);
    const Color faceBottom = raised ? Darker(base, 0.08f) : Lighter(base, 0.04f);
    const Color rim = Darker(base, raised ? 0.45f : 0.18f);
    auto sdf = [&](Vec2 p) { return RoundedBoxDistance(p, r, radius); };
    Paint(r, sdf, [&](Vec2 p) {
        const float ty = Clamp01((p.y - r.y) / r.h);
        Color c = Mix(faceTop, faceBottom, ty);
        // Depth is positive inside. In the soft edge just outside it turns negative, and the
        // clamps below hold the bevel and rim at full strength there.
        const float depth = -sdf(p);
        if (depth < bevel) {
            // The outward normal of the nearest edge, from the distance field's slope.
            const float e = 0.5f;
            Vec2 n{sdf({p.x + e, p.y}) - sdf({p.x - e, p.y}),
                   sdf({p.x, p.y + e}) - sdf({p.x, p.y - e})};
            const float len = n.Length();
            // Where opposite edges are equally near, the slope can vanish; the test avoids
            // dividing by zero and leaves the facing close to 0.
            if (len > 1e-4f) n = n * (1 / len);
            // Both vectors have unit length, so this is the cosine between them: a top edge gives
            // 0.8 and a left edge 0.6, both taking `high`, while bottom and right edges give the
            // negatives and take `low`.
            const float facing = Dot(n, light);
            const float band = Smooth(1 - depth / bevel);
            c = facing > 0 ? Mix(c, high, facing * band) : Mix(c, low, -facing * band);
        }
        // The rim is 1.6 pixels deep whatever the cell's size, fading from 55% at the outline.
        if (depth < 1.6f) c = Mix(c, rim, 0.55f * Clamp01(1 - depth / 1.6f));
        return c;
    });
    // The highlights come last because they blend over the finished face. The gloss is inset by
    // most of the bevel to leave the lit edges visible; on a 100-pixel cell the glint sits 20
    // pixels in from the top-left corner with a radius of 7.
    if (raised) {
        Gloss(r.Inset(bevel * 0.9f), std::max(radius - bevel * 0.9f, 2.0f), 0.30f);
        SoftCircle({r.x + bevel * 2.0f, r.y + bevel * 2.0f}, side * 0.07f, Color{1, 1, 1, 0.9f});
    }
}

void Painter::BevelCell(RectF r, float radius, Color base) {
    Bevel(r, radius, base, true);
}
void Painter::InsetCell(RectF r, float radius, Color base) {
    Bevel(r, radius, base, false);
}

// Only the box's width sets the scale, so the box must be square. Parts drawn by separate calls
// blend separately, so their overlaps look even only with an opaque ink; parts joined in one
// distance function have no such limit.
void Painter::DrawIcon(Icon icon, RectF box, Color ink) {
    // Icons are designed on a 100 x 100 grid and scaled into the box.
    const float u = box.w / 100.0f;
    auto P = [&](float x, float y) { return Vec2{box.x + x * u, box.y + y * u}; };
    // An arrowhead whose base sits on the end of a clockwise arc; clockwise travel on
    // screen at angle a runs along (sin a, cos a) when y points down.
    auto ClockwiseHead = [&](Vec2 c, float radius, float endDeg) {
        const float a = endDeg * kPi / 180.0f;
        const Vec2 dir{std::sin(a), std::cos(a)};
        const Vec2 n{-dir.y, dir.x};
        const Vec2 base = OnCircle(c, radius, endDeg);
        // The tip lies 22 grid units ahead along the travel direction, and the base is 30 wide,
        // centred on the arc's end.
        const std::array head{base + dir * (22 * u), base + n * (15 * u), base - n * (15 * u)};
        FillPolygon(head, ink);
    };
    switch (icon) {
        case Icon::Pause:
            FillRoundedRect({P(27, 22).x, P(27, 22).y, 16 * u, 56 * u}, 4 * u, ink);
            FillRoundedRect({P(57, 22).x, P(57, 22).y, 16 * u, 56 * u}, 4 * u, ink);
            break;
        case Icon::Play: {
            // Centroid of the triangle on the box centre, corners softened.
            const std::array tri{P(37, 24), P(81, 50), P(37, 76)};
            // Subtracting a constant from a distance grows the shape by that much and rounds its
            // outer corners; several icons below use this.
            Paint(
                box, [&](Vec2 p) { return PolygonDistance(p, tri) - 4 * u; },
                [&](Vec2) { return ink; });
            break;
        }
        case Icon::Home: {
            const std::array house{P(50, 14), P(90, 50), P(78, 50), P(78, 84),
                                   P(22, 84), P(22, 50), P(10, 50)};
            const RectF door{P(42, 60).x, P(42, 60).y, 16 * u, 30 * u};
            Paint(
                box,
                [&](Vec2 p) {
                    // The maximum with a negated distance cuts the door out of the house. The door
                    // runs to 90, below the floor at 84, so its lower rounded corners fall outside
                    // and the opening meets the floor squarely.
                    return std::max(PolygonDistance(p, house), -RoundedBoxDistance(p, door, 3 * u));
                },
                [&](Vec2) { return ink; });
            break;
        }
        case Icon::Replay: {
            const Vec2 c = P(50, 52);
            const float radius = 27 * u;
            // The arc runs clockwise from 60 to -230, the same direction as 130, leaving a
            // 70-degree gap at the top that the arrowhead points into.
            StrokeArc(c, radius, 11 * u, 60, -290, ink);
            ClockwiseHead(c, radius, 60 - 290);
            break;
        }
        case Icon::SoundOn:
        case Icon::SoundOff: {
            // Both icons share the speaker, moved left to make room for the waves or the cross on
            // its right.
            const float shift = icon == Icon::SoundOn ? -4.0f : -6.0f;
            const std::array speaker{P(14 + shift, 38), P(30 + shift, 38), P(50 + shift, 20),
                                     P(50 + shift, 80), P(30 + shift, 62), P(14 + shift, 62)};
            Paint(
                box, [&](Vec2 p) { return PolygonDistance(p, speaker) - 2 * u; },
                [&](Vec2) { return ink; });
            if (icon == Icon::SoundOn) {
                StrokeArc(P(50 + shift, 50), 17 * u, 8 * u, -45, 90, ink);
                StrokeArc(P(50 + shift, 50), 32 * u, 8 * u, -50, 100, ink);
            } else {
                StrokeLine(P(64, 38), P(86, 62), 9 * u, ink);
                StrokeLine(P(86, 38), P(64, 62), 9 * u, ink);
            }
            break;
        }
        case Icon::Sun:
            FillCircle(P(50, 50), 18 * u, ink);
            for (int i = 0; i < 8; ++i) {
                const float a = i * 45.0f;
                StrokeLine(OnCircle(P(50, 50), 28 * u, a), OnCircle(P(50, 50), 39 * u, a), 8 * u,
                           ink);
            }
            break;
        case Icon::Moon:
            // A disc with a bite taken out of its upper right, shifted so the crescent's
            // weight sits on the centre.
            Paint(
                box,
                [&](Vec2 p) {
                    const float disc = (p - P(56, 50)).Length() - 34 * u;
                    const float bite = (p - P(74, 36)).Length() - 28 * u;
                    return std::max(disc, -bite);
                },
                [&](Vec2) { return ink; });
            break;
        case Icon::Star: {
            std::array<Vec2, 10> star;
            for (int i = 0; i < 10; ++i) {
                const float radius = (i % 2 == 0 ? 44.0f : 18.5f) * u;
                // Tips and notches alternate every 36 degrees, starting with a tip straight up.
                // The star reaches 44 units above its centre but only about 36 below, so the
                // centre sits at 53 to balance it.
                star[i] = OnCircle(P(50, 53), radius, 90.0f + i * 36.0f);
            }
            Paint(
                box, [&](Vec2 p) { return PolygonDistance(p, star) - 2.5f * u; },
                [&](Vec2) { return ink; });
            break;
        }
        case Icon::Close:
            StrokeLine(P(28, 28), P(72, 72), 13 * u, ink);
            StrokeLine(P(72, 28), P(28, 72), 13 * u, ink);
            break;
        case Icon::Continue: {
            // The shaft ends at 56, inside the head that starts at 48, so no seam shows between
            // them.
            StrokeLine(P(18, 50), P(56, 50), 15 * u, ink);
            const std::array head{P(48, 22), P(84, 50), P(48, 78)};
            Paint(
                box, [&](Vec2 p) { return PolygonDistance(p, head) - 3 * u; },
                [&](Vec2) { return ink; });
            break;
        }
        case Icon::Bomb: {
            FillCircle(P(46, 58), 30 * u, ink);
            const std::array cap{P(58, 26), P(72, 34), P(66, 45), P(52, 37)};
            FillPolygon(cap, ink);
            // The fuse starts inside the cap at (68, 36) and curls clockwise from 180 to 80
            // degrees, ending up and to the right.
            StrokeArc(P(80, 36), 12 * u, 5 * u, 180, -100, ink);
            break;
        }
        case Icon::Spark: {
            std::array<Vec2, 8> star;
            for (int i = 0; i < 8; ++i) {
                const float radius = (i % 2 == 0 ? 46.0f : 14.0f) * u;
                // Long and short radii alternate every 45 degrees, which puts the four tips on the
                // axes.
                star[i] = OnCircle(P(50, 50), radius, i * 45.0f);
            }
            FillPolygon(star, ink);
            break;
        }
        case Icon::OneCell:
            FillRoundedRect({P(24, 24).x, P(24, 24).y, 52 * u, 52 * u}, 10 * u, ink);
            break;
        case Icon::ChangePieces: {
            const Vec2 c = P(50, 50);
            const float radius = 28 * u;
            // Two clockwise arcs of 130 degrees, half a turn apart, leave gaps of 50 degrees for
            // the arrowheads.
            for (float start : {200.0f, 20.0f}) {
                StrokeArc(c, radius, 10 * u, start, -130, ink);
                ClockwiseHead(c, radius, start - 130);
            }
            break;
        }
        case Icon::Video: {
            FillRoundedRect({P(12, 30).x, P(12, 30).y, 54 * u, 40 * u}, 8 * u, ink);
            // The lens's point at 62 lies under the body's right edge at 66, which joins the two
            // parts.
            const std::array lens{P(62, 50), P(88, 32), P(88, 68)};
            Paint(
                box, [&](Vec2 p) { return PolygonDistance(p, lens) - 2 * u; },
                [&](Vec2) { return ink; });
            break;
        }
    }
}

}  // namespace platform
