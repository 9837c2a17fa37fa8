/*
 * Forwards drawing calls to C functions that the page's script supplies, turning C++ types into
 * plain numbers and pointers, and integer answers into bools. The constructor opens the canvas and
 * settles the kind of drawing before any other call can be made.
 */
#include "platform/web/JsGraphics.h"

#include "platform/system/Log.h"

extern "C" {
// C linkage keeps these names unmangled, so the script can supply them under the same names.
int plk_gfx_open(int preferred);
void plk_gfx_size(int* width, int* height);
int plk_gfx_max_texture();
int plk_gfx_texture(int width, int height);
int plk_gfx_rows(int texture, int firstRow, int rows, const std::uint8_t* rgba);
void plk_gfx_free(int texture);
void plk_gfx_begin(float r, float g, float b);
void plk_gfx_draw(int texture, const float* quads, int count);
void plk_gfx_end();
int plk_gfx_read(int width, int height, std::uint8_t* rgba);
int plk_gfx_hidden();
int plk_gfx_dropped();
}

namespace platform {

JsGraphics::JsGraphics() {
    switch (plk_gfx_open(2)) {
        case 2:
            kind_ = Kind::WebGl;
            Log::Info("the canvas draws with WebGL");
            break;
        case 1:
            kind_ = Kind::Canvas2d;
            Log::Warning("no WebGL on this page: the canvas draws in 2D");
            break;
        default:
            kind_ = Kind::None;
            Log::Error("the page has no canvas to draw on");
            break;
    }
}

PixelSize JsGraphics::Refresh() {
    PixelSize size;
    plk_gfx_size(&size.width, &size.height);
    return size;
}

int JsGraphics::MaxTextureSide() const {
    return plk_gfx_max_texture();
}

int JsGraphics::CreateTexture(int width, int height) {
    // An empty size never reaches the page and gives 0, the number DeleteTexture ignores.
    return width > 0 && height > 0 ? plk_gfx_texture(width, height) : 0;
}

bool JsGraphics::FillRows(int texture, int firstRow, int rows, const std::uint8_t* rgba) {
    return plk_gfx_rows(texture, firstRow, rows, rgba) != 0;
}

void JsGraphics::DeleteTexture(int texture) {
    if (texture) plk_gfx_free(texture);
}

void JsGraphics::Begin(Color clear) {
    plk_gfx_begin(clear.r, clear.g, clear.b);
}

void JsGraphics::Draw(int texture, const Quad* quads, std::size_t count) {
    // Passes the array as a run of floats starting at the first x0, so the layout of Quad must
    // match what the script reads. The count is in quads, not floats.
    plk_gfx_draw(texture, &quads->x0, static_cast<int>(count));
}

void JsGraphics::End() {
    plk_gfx_end();
}

bool JsGraphics::ReadPixels(PixelSize size, std::vector<std::uint8_t>& rgba) {
    // Four bytes a pixel, so 2 by 3 pixels take 24. Casting the width first makes the whole
    // product a size_t, and the buffer has its full size before the script writes into it.
    rgba.assign(static_cast<std::size_t>(size.width) * size.height * 4, 0);
    return plk_gfx_read(size.width, size.height, rgba.data()) != 0;
}

bool JsGraphics::Hidden() const {
    return plk_gfx_hidden() != 0;
}

bool JsGraphics::TexturesLost() {
    return plk_gfx_dropped() != 0;
}

}  // namespace platform
