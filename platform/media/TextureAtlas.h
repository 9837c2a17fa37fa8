#pragma once

#include <optional>
#include <vector>

#include "platform/media/Letterbox.h"
#include "platform/widgets/Sprite.h"

namespace platform {

struct AtlasRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr bool operator==(const AtlasRect&) const = default;
};

// Every picture of a book packed into one pixmap, so a frame draws from a single texture
// and the renderer can batch it. Each picture is surrounded by `kPadding` pixels that
// repeat its edge, so bilinear sampling at an edge never picks up a neighbour, and its
// invisible pixels next to visible ones carry their colour, so edges do not darken.
class TextureAtlas {
public:
    static constexpr int kPadding = 2;
    // Side of the plain white block the renderer uses for untextured rectangles.
    static constexpr int kWhiteSide = 4;

    struct Layout {
        int width = 0;
        int height = 0;
        std::vector<AtlasRect> rects;  // inner rectangles, in the order of the sizes
    };

    // Shelf packing (tallest first) of `sizes` with `padding` around each, in an atlas no
    // wider or taller than `maxSide`; nullopt when they do not fit.
    static std::optional<Layout> Pack(const std::vector<PixelSize>& sizes, int padding,
                                      int maxSide);

    // Packs the book's pictures and the white block; nullopt (with a log line) when they do
    // not fit. A picture without pixels, or whose pixel count does not match its size, is
    // drawn as a plain rectangle, and a warning names it.
    static std::optional<TextureAtlas> Build(const PictureBook& book, int maxSide);

    const Pixmap& pixels() const { return pixels_; }
    // Frees the pixels once they are in a texture; the regions stay.
    void ReleasePixels() { pixels_ = Pixmap{}; }
    // The picture's pixels inside the atlas; the white block for a sprite it does not know.
    AtlasRect Region(Sprite sprite) const;
    AtlasRect WhiteRegion() const { return white_; }

private:
    Pixmap pixels_;
    std::vector<AtlasRect> regions_;
    AtlasRect white_;
};

}  // namespace platform
