/*
 * Packs a book's pictures and one white block into a single pixmap and remembers where each
 * landed. Build checks the pictures, asks Pack for a layout, then copies each one in with its
 * hidden edge pixels coloured and its border repeated. Pack tries wider and wider atlases through
 * PackAtWidth until one is low enough. Sizes, rectangles and regions all follow the book's index
 * order, which is what lets Region look a sprite up directly.
 */
#include "platform/media/TextureAtlas.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "platform/system/Log.h"

namespace platform {
namespace {

// Fills shelves from left to right and opens a new one below when the next picture would pass the
// width. With padding 2 and width 64, a 40 x 30 picture takes 44 x 34 and lands at (2, 2); a 20 x
// 10 one needs 24 more, 68 in all, so it starts a shelf at y 34 and lands at (2, 36). The result
// is 44 x 48.
std::optional<TextureAtlas::Layout> PackAtWidth(const std::vector<PixelSize>& sizes,
                                                const std::vector<int>& order, int padding,
                                                int width, int maxSide) {
    TextureAtlas::Layout layout;
    layout.rects.resize(sizes.size());
    int x = 0;
    int y = 0;
    int shelfHeight = 0;
    int usedWidth = 0;
    for (int i : order) {
        const int w = sizes[i].width + 2 * padding;
        const int h = sizes[i].height + 2 * padding;
        // A new shelf would not help a picture wider than the whole atlas.
        if (w > width) return std::nullopt;
        if (x + w > width) {
            y += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        // Stored under the picture's own index, not its place in the sorted order, so callers can
        // match rectangles to sizes.
        layout.rects[i] = {x + padding, y + padding, sizes[i].width, sizes[i].height};
        x += w;
        usedWidth = std::max(usedWidth, x);
        shelfHeight = std::max(shelfHeight, h);
    }
    layout.width = usedWidth;
    layout.height = y + shelfHeight;
    if (layout.height > maxSide) return std::nullopt;
    return layout;
}

// The picture with every invisible pixel that touches a visible one given their colour,
// weighted by alpha, and kept invisible. Bilinear sampling mixes a picture's edge with
// the invisible pixels beside it; without this their colour (black) would darken every
// outline, and a picture drawn much smaller than its size would fray into grey dots.
Pixmap Bled(const Pixmap& picture) {
    Pixmap out = picture;
    const auto channel = [](std::uint32_t p, int shift) {
        return static_cast<float>((p >> shift) & 0xFFu);
    };
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Neighbours are read from the original and results written to the copy, so colour
            // spreads by one pixel only and does not depend on the scan direction.
            if ((picture.at(x, y) & 0xFFu) != 0) continue;
            float r = 0, g = 0, b = 0, weight = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
                    const std::uint32_t p = picture.at(nx, ny);
                    const float a = channel(p, 0);
                    r += channel(p, 24) * a;
                    g += channel(p, 16) * a;
                    b += channel(p, 8) * a;
                    weight += a;
                }
            }
            if (weight <= 0) continue;
            const auto byte = [&](float sum) {
                return static_cast<std::uint32_t>(std::lround(sum / weight)) & 0xFFu;
            };
            // The lowest byte, alpha, stays 0, so the pixel gains colour but remains invisible.
            out.at(x, y) = byte(r) << 24 | byte(g) << 16 | byte(b) << 8;
        }
    }
    return out;
}

// Copies the picture into the atlas and repeats its outermost pixels into the padding.
void Blit(Pixmap& atlas, const Pixmap& picture, AtlasRect r, int padding) {
    for (int y = -padding; y < r.h + padding; ++y) {
        // The clamp needs a picture of at least 1 x 1, as its upper bound would otherwise be -1;
        // Build skips pictures without pixels before coming here.
        const int sy = std::clamp(y, 0, r.h - 1);
        for (int x = -padding; x < r.w + padding; ++x) {
            const int sx = std::clamp(x, 0, r.w - 1);
            atlas.at(r.x + x, r.y + y) = picture.at(sx, sy);
        }
    }
}

}  // namespace

std::optional<TextureAtlas::Layout> TextureAtlas::Pack(const std::vector<PixelSize>& sizes,
                                                       int padding, int maxSide) {
    if (sizes.empty()) return Layout{};
    std::vector<int> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, so the picture that opens a shelf sets its height and little is wasted above
    // the others. Equal sizes keep their given order, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        return sizes[a].width > sizes[b].width;
    });
    double area = 0;
    int widest = 0;
    for (const PixelSize& s : sizes) {
        // The cast makes the product a double, so large sizes do not overflow int.
        area += static_cast<double>(s.width + 2 * padding) * (s.height + 2 * padding);
        widest = std::max(widest, s.width + 2 * padding);
    }
    // Start near a square, then widen until the shelves fit under the height limit.
    int width = 64;
    // The 1.15 leaves room for gaps on the shelves: an area of 10000 asks for 11500, which 64 x 64
    // misses and 128 x 128 covers.
    while (width < maxSide && static_cast<double>(width) * width < area * 1.15)
        width *= 2;
    width = std::clamp(std::max(width, widest), 1, std::max(maxSide, 1));
    for (;;) {
        if (auto layout = PackAtWidth(sizes, order, padding, width, maxSide)) return layout;
        // The last try is at exactly maxSide, because the doubling below is capped there, so the
        // loop ends.
        if (width >= maxSide) return std::nullopt;
        width = std::min(width * 2, maxSide);
    }
}

std::optional<TextureAtlas> TextureAtlas::Build(const PictureBook& book, int maxSide) {
    std::vector<PixelSize> sizes;
    std::vector<bool> drawable;
    for (int i = 0; i < book.size(); ++i) {
        const Pixmap& p = book.Get(Sprite{i});
        const bool ok = p.width > 0 && p.height > 0 &&
                        p.pixels.size() == static_cast<std::size_t>(p.width) * p.height;
        if (!ok) {
            Log::Warning("picture \"" + book.Name(Sprite{i}) +
                         "\" has no usable pixels; it is drawn as a plain rectangle");
        }
        drawable.push_back(ok);
        // An unusable picture still gets an entry, of size 0 x 0, to keep later indices in step
        // with the book.
        sizes.push_back(ok ? PixelSize{p.width, p.height} : PixelSize{0, 0});
    }
    // Added last, so its rectangle is the back of the layout; it also means the list is not empty
    // for an empty book.
    sizes.push_back({kWhiteSide, kWhiteSide});

    auto layout = Pack(sizes, kPadding, maxSide);
    if (!layout) {
        Log::Error("the pictures do not fit in one " + std::to_string(maxSide) + " x " +
                   std::to_string(maxSide) + " texture");
        return std::nullopt;
    }

    TextureAtlas atlas;
    atlas.pixels_ = Pixmap(layout->width, layout->height);
    atlas.white_ = layout->rects.back();
    Pixmap white(kWhiteSide, kWhiteSide);
    std::fill(white.pixels.begin(), white.pixels.end(), 0xFFFFFFFFu);
    Blit(atlas.pixels_, white, atlas.white_, kPadding);
    for (int i = 0; i < book.size(); ++i) {
        if (!drawable[i]) {
            atlas.regions_.push_back(atlas.white_);
            continue;
        }
        // Bled comes before Blit, so the padding repeats the corrected edge colours.
        Blit(atlas.pixels_, Bled(book.Get(Sprite{i})), layout->rects[i], kPadding);
        atlas.regions_.push_back(layout->rects[i]);
    }
    return atlas;
}

AtlasRect TextureAtlas::Region(Sprite sprite) const {
    if (!sprite.valid() || sprite.index >= static_cast<int>(regions_.size())) return white_;
    return regions_[sprite.index];
}

}  // namespace platform
