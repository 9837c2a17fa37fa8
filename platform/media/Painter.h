#pragma once

#include <span>

#include "platform/scene/Math.h"
#include "platform/widgets/Sprite.h"

namespace platform {

// A rectangle in a pixmap's pixels: top-left corner, y down.
struct RectF {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr RectF Inset(float d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

// The vector icons the buttons carry, drawn in one ink so they can be tinted.
enum class Icon {
    Pause,
    Play,
    Home,
    Replay,
    SoundOn,
    SoundOff,
    Sun,
    Moon,
    Star,
    Close,
    Continue,
    Bomb,
    Spark,
    OneCell,
    ChangePieces,
    Video,
};

// Procedural drawing into a pixmap with anti-aliased edges. Every shape is a signed
// distance field sampled at pixel centres and blended over what is there (straight alpha),
// so edges stay smooth at any size. Points are in pixels, y down; angles are degrees
// counter-clockwise as seen on screen, 0 pointing right.
class Painter {
public:
    explicit Painter(Pixmap& target) : target_(target) {}

    // Width of the anti-aliased edge in pixels (1 is crisp; larger values blur, for
    // shadows), and an offset added to every shape drawn after it.
    void SetEdge(float pixels) { edge_ = pixels > 0.25f ? pixels : 0.25f; }
    void SetOffset(Vec2 offset) { offset_ = offset; }

    void Clear(Color c);
    void FillRoundedRect(RectF r, float radius, Color c);
    void FillRoundedRectGradient(RectF r, float radius, Color top, Color bottom);
    void StrokeRoundedRect(RectF r, float radius, float width, Color c);
    // A soft shadow of the rounded rectangle, fading over `blur` pixels past its edge.
    void DropShadow(RectF r, float radius, float blur, Color c);
    // A white sheen over the upper part of the rounded rectangle, fading downwards.
    void Gloss(RectF r, float radius, float strength);
    void FillCircle(Vec2 center, float radius, Color c);
    void FillCircleGradient(Vec2 center, float radius, Color top, Color bottom);
    void StrokeCircle(Vec2 center, float radius, float width, Color c);
    // A disc whose alpha falls smoothly from the centre to nothing at `radius`.
    void SoftCircle(Vec2 center, float radius, Color c);
    void FillPolygon(std::span<const Vec2> points, Color c);
    void StrokeLine(Vec2 a, Vec2 b, float width, Color c);
    void StrokeArc(Vec2 center, float radius, float width, float startDeg, float sweepDeg, Color c);

    // A raised game cell: the base colour with a lighter top-left bevel, a darker
    // bottom-right edge, a soft gloss and rounded corners.
    void BevelCell(RectF r, float radius, Color base);
    // A sunken empty cell: darker top-left inner edge, lighter bottom-right, no gloss.
    void InsetCell(RectF r, float radius, Color base);

    // The icon fitted into the square `box`, optically centred.
    void DrawIcon(Icon icon, RectF box, Color ink);

private:
    template <class Sdf, class Shade>
    void Paint(RectF bounds, Sdf sdf, Shade shade);
    void Bevel(RectF r, float radius, Color base, bool raised);
    void Blend(int x, int y, Color c, float coverage);

    Pixmap& target_;
    float edge_ = 1.0f;
    Vec2 offset_;
};

// Colour helpers shared by the pictures.
Color Mix(Color a, Color b, float t);
Color Lighter(Color c, float t);
Color Darker(Color c, float t);

}  // namespace platform
