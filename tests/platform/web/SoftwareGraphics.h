/*
 * Paints textured quads into an RGBA canvas in memory, so that tests can look at pixels without a
 * browser. CreateTexture gives an id, FillRows copies pixels under it, Begin clears the canvas,
 * Draw paints the quads in their order and ReadPixels hands out a copy. Begin has to come before
 * the first Draw and again after a Resize, because it alone gives the canvas its size, while
 * painting reckons with the current one. A texture whose pixels are empty is deleted or lost, and
 * drawing with it paints nothing.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/web/WebGraphics.h"

namespace platform::test {

// The page's canvas done on the CPU as WebGL does it: textures sampled bilinearly with
// their edges clamped, multiplied by the tint and blended by their alpha over the canvas.
// It records what it was asked for, so a test can also count draws and uploads.
class SoftwareGraphics final : public WebGraphics {
public:
    explicit SoftwareGraphics(PixelSize size) : size_(size) {}

    Kind kind() const override { return Kind::WebGl; }
    PixelSize Refresh() override { return size_; }
    int MaxTextureSide() const override { return 4096; }
    // Pixels start as zeros, fully transparent. The id is the place in the list counted from 1, so
    // 0 never names a texture.
    int CreateTexture(int width, int height) override {
        textures_.push_back(
            {width, height,
             std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)});
        ++created;
        return static_cast<int>(textures_.size());
    }
    bool FillRows(int texture, int firstRow, int rows, const std::uint8_t* rgba) override {
        Texture* t = Find(texture);
        // The rows must lie within the texture: with a height of 8, two rows from row 6 fit and
        // three do not. A refused call copies nothing and is not counted in rowsFilled.
        if (!t || firstRow < 0 || firstRow + rows > t->height) return false;
        std::copy(rgba, rgba + static_cast<std::size_t>(t->width) * rows * 4,
                  t->pixels.begin() + static_cast<std::ptrdiff_t>(firstRow) * t->width * 4);
        rowsFilled += rows;
        return true;
    }
    void DeleteTexture(int texture) override {
        // The slot stays in the list and only its pixels go, so the ids of later textures remain
        // right.
        if (Texture* t = Find(texture)) t->pixels.clear();
        ++deleted;
    }
    void Begin(Color clear) override {
        canvas_.assign(static_cast<std::size_t>(size_.width) * size_.height * 4, 0);
        for (std::size_t i = 0; i < canvas_.size(); i += 4) {
            canvas_[i] = Byte(clear.r);
            canvas_[i + 1] = Byte(clear.g);
            canvas_[i + 2] = Byte(clear.b);
            canvas_[i + 3] = 255;
        }
        ++frames;
    }
    void Draw(int texture, const Quad* quads, std::size_t count) override {
        // Counted before the texture is looked up, so draws includes calls that paint nothing.
        // lastTexture and lastQuads change only when something could be painted.
        ++draws;
        const Texture* t = Find(texture);
        if (!t || t->pixels.empty()) return;
        for (std::size_t i = 0; i < count; ++i)
            Fill(*t, quads[i]);
        lastTexture = texture;
        lastQuads.assign(quads, quads + count);
    }
    void End() override {}
    bool ReadPixels(PixelSize size, std::vector<std::uint8_t>& rgba) override {
        // Only the exact canvas size is answered; nothing is scaled.
        if (!(size == size_)) return false;
        rgba = canvas_;
        return true;
    }
    bool Hidden() const override { return hidden; }
    bool TexturesLost() override {
        // A test sets dropTextures to act out one lost context: the next call empties all textures
        // and returns true, and the one after it returns false again.
        const bool lost = dropTextures;
        if (lost) {
            dropTextures = false;
            for (Texture& t : textures_)
                t.pixels.clear();
        }
        return lost;
    }

    // The canvas keeps its old size until the next Begin.
    void Resize(PixelSize size) { size_ = size; }
    std::size_t liveTextures() const {
        return static_cast<std::size_t>(
            std::count_if(textures_.begin(), textures_.end(),
                          [](const Texture& t) { return !t.pixels.empty(); }));
    }

    bool hidden = false;
    bool dropTextures = false;
    int created = 0;
    int deleted = 0;
    int rowsFilled = 0;
    int frames = 0;
    int draws = 0;
    int lastTexture = 0;
    std::vector<Quad> lastQuads;

private:
    struct Texture {
        int width;
        int height;
        std::vector<std::uint8_t> pixels;
    };

    // Clamps first, so sums above 1 cannot wrap round in a byte, then rounds: 0.5 becomes 128.
    static std::uint8_t Byte(float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    }
    Texture* Find(int texture) {
        return texture >= 1 && texture <= static_cast<int>(textures_.size())
                   ? &textures_[static_cast<std::size_t>(texture - 1)]
                   : nullptr;
    }
    const Texture* Find(int texture) const {
        return const_cast<SoftwareGraphics*>(this)->Find(texture);
    }
    // Coordinates outside the texture read the nearest edge pixel: column -1 gives column 0.
    float Texel(const Texture& t, int x, int y, int c) const {
        x = std::clamp(x, 0, t.width - 1);
        y = std::clamp(y, 0, t.height - 1);
        return t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4 + c] / 255.0f;
    }
    // Takes the quad as a parallelogram from corner 0, with one edge to corner 1 and the other to
    // corner 3. Each pixel centre is solved for its shares s and r along these edges, which also
    // place it in the texture, so turned and mirrored quads need no case of their own.
    void Fill(const Texture& t, const Quad& q) {
        const float ax = q.x1 - q.x0, ay = q.y1 - q.y0, bx = q.x3 - q.x0, by = q.y3 - q.y0;
        const float det = ax * by - ay * bx;
        // A quad with next to no area would divide by almost zero. Written with a negation, the
        // test also turns away NaN.
        if (!(std::fabs(det) > 1e-6f)) return;
        const float xs[] = {q.x0, q.x1, q.x3, q.x1 + bx};
        const float ys[] = {q.y0, q.y1, q.y3, q.y1 + by};
        const int left = std::max(0, static_cast<int>(std::floor(*std::min_element(xs, xs + 4))));
        const int right =
            std::min(size_.width, static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))));
        const int top = std::max(0, static_cast<int>(std::floor(*std::min_element(ys, ys + 4))));
        const int bottom =
            std::min(size_.height, static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))));
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const float dx = x + 0.5f - q.x0, dy = y + 0.5f - q.y0;
                const float s = (dx * by - dy * bx) / det;
                const float r = (ax * dy - ay * dx) / det;
                // The near edges count and the far ones do not, so two quads that share an edge do
                // not blend the same pixel twice.
                if (s < 0 || s >= 1 || r < 0 || r >= 1) continue;
                // Texel centres lie at halves. Drawn at its own size, pixel 3 has its centre at
                // 3.5, which gives u = 3.0 and so texel 3 unmixed.
                const float u = (q.u0 + s * (q.u1 - q.u0)) * t.width - 0.5f;
                const float v = (q.v0 + r * (q.v1 - q.v0)) * t.height - 0.5f;
                // Floor, because a plain cast would turn -0.5 into 0 and spoil the weights at the
                // left and top edges.
                const int u0 = static_cast<int>(std::floor(u)),
                          v0 = static_cast<int>(std::floor(v));
                const float fu = u - u0, fv = v - v0;
                float c[4];
                for (int k = 0; k < 4; ++k) {
                    c[k] =
                        (Texel(t, u0, v0, k) * (1 - fu) + Texel(t, u0 + 1, v0, k) * fu) * (1 - fv) +
                        (Texel(t, u0, v0 + 1, k) * (1 - fu) + Texel(t, u0 + 1, v0 + 1, k) * fu) *
                            fv;
                }
                const float tint[4] = {q.r, q.g, q.b, q.a};
                // Texture colours are not premultiplied, so alpha is applied below: white at alpha
                // 0.5 over black gives 128. The canvas's own alpha stays 255.
                const float alpha = c[3] * tint[3];
                std::uint8_t* out = &canvas_[(static_cast<std::size_t>(y) * size_.width + x) * 4];
                for (int k = 0; k < 3; ++k)
                    out[k] = Byte(c[k] * tint[k] * alpha + out[k] / 255.0f * (1 - alpha));
            }
        }
    }

    PixelSize size_;
    std::vector<Texture> textures_;
    std::vector<std::uint8_t> canvas_;
};

}  // namespace platform::test
