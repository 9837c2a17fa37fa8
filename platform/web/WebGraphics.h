#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/Letterbox.h"
#include "platform/scene/Math.h"

namespace platform {

// One textured, tinted parallelogram in canvas pixels (origin top-left, y down): three
// corners (the fourth is p1 + p3 - p0), the texture rectangle in 0..1 (u0, v0 at p0; u1 at
// p1; v1 at p3) and the tint, multiplied with the texture as the desktop renderer does.
struct Quad {
    float x0, y0;  // top-left as drawn
    float x1, y1;  // top-right
    float x3, y3;  // bottom-left
    float u0, v0, u1, v1;
    float r, g, b, a;
};
static_assert(sizeof(Quad) == 14 * sizeof(float), "the page reads quads as 14 floats");

// What the page draws on: WebGL where the browser gives it, else a 2D canvas. Textures are
// numbered from 1 (0 is none); their pixels go up as rows of RGBA bytes.
class WebGraphics {
public:
    enum class Kind { None, Canvas2d, WebGl };

    virtual ~WebGraphics() = default;
    virtual Kind kind() const = 0;
    // The canvas's backing size in device pixels, made to follow its size on the page times
    // the device's pixel ratio first, so the picture stays crisp.
    virtual PixelSize Refresh() = 0;
    virtual int MaxTextureSide() const = 0;
    virtual int CreateTexture(int width, int height) = 0;
    virtual bool FillRows(int texture, int firstRow, int rows, const std::uint8_t* rgba) = 0;
    virtual void DeleteTexture(int texture) = 0;
    virtual void Begin(Color clear) = 0;
    virtual void Draw(int texture, const Quad* quads, std::size_t count) = 0;
    virtual void End() = 0;
    // The canvas as drawn by the last Begin..End, RGBA rows from the top.
    virtual bool ReadPixels(PixelSize size, std::vector<std::uint8_t>& rgba) = 0;
    // The page is not seen (another tab, a phone's home screen): nothing need be drawn.
    virtual bool Hidden() const = 0;
    // True once after the browser dropped every texture (a lost WebGL context came back).
    virtual bool TexturesLost() = 0;
};

}  // namespace platform
