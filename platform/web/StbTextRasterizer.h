#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/Letterbox.h"
#include "platform/scene/DrawList.h"
#include "platform/widgets/TextRasteriser.h"

namespace platform {

// White text on transparent, as coverage: one byte per pixel, row 0 at the top.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

// Text rasterised with stb_truetype over the desktop's DejaVu fonts, laid out exactly as the
// desktop's SDL_ttf lays it out at the same pixel size (light hinting), so a string takes the
// same room in the browser as in the window: each glyph advances by its unrounded advance in
// 1/64 pixel and sits at the whole pixel below its pen; the box runs from the leftmost ink
// or pen to the rightmost; lines are the font's height tall (a line skip apart when there
// are several) and break only at '\n' (one at the very end stays on the last line), each
// aligned in the widest line's box. Only where a glyph's ink passes the font's ascent or
// depth may the desktop's box be a pixel taller or shorter, as FreeType's hinting moves
// outlines that stb leaves where they are.
class StbTextRasterizer final : public TextRasteriser {
public:
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    struct Metrics {
        int ascent = 0;
        int descent = 0;  // below the baseline: zero or negative
        int height = 0;
        int lineSkip = 0;
    };

    StbTextRasterizer();
    StbTextRasterizer(std::string regularFont, std::string boldFont);
    ~StbTextRasterizer() override;
    StbTextRasterizer(const StbTextRasterizer&) = delete;
    StbTextRasterizer& operator=(const StbTextRasterizer&) = delete;

    // Nothing (after one log line per font) when the font cannot be read, and for a size
    // outside 1..kMaxPixelSize.
    std::optional<Metrics> FontMetrics(int pixelSize, bool bold);
    // The bitmap's size for that text; nothing for empty text and where FontMetrics fails.
    std::optional<PixelSize> BoxSize(std::string_view text, int pixelSize, bool bold);
    // The text's coverage, as the renderer uploads it.
    std::optional<TextBitmap> Coverage(std::string_view text, int pixelSize, bool bold,
                                       TextAlign align);

    // As texts are measured to break their lines: the widest line's width and the font's
    // height plus a line skip per further line, as the desktop's measure gives them.
    Vec2 Measure(std::string_view text, int pixelSize, bool bold) override;
    std::optional<Pixmap> Rasterise(std::string_view text, int pixelSize, bool bold,
                                    TextAlign align) override;

private:
    struct Face;
    struct Layout;
    Face* FaceFor(bool bold);
    std::optional<Layout> Lay(std::string_view text, int pixelSize, bool bold, float& scale);

    std::string paths_[2];
    std::unique_ptr<Face> faces_[2];
    bool failed_[2] = {false, false};
};

}  // namespace platform
