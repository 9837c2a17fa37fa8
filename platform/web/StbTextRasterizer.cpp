/*
 * Turns UTF-8 text into font metrics, box sizes, coverage bytes and white pictures, with
 * stb_truetype reading the outlines. A request first passes FontMetrics, which checks the size and
 * has FaceFor load the font on first use; Lay then decodes the text, splits it into lines and
 * places the glyphs. BoxSize stops at that layout while Coverage draws it, so the two agree in
 * size, except that a bitmap is at least one pixel wide. Rasterise adds the colour to the
 * coverage, and Measure splits and counts lines by a rule of its own.
 */
#include "platform/web/StbTextRasterizer.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/system/Log.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// UTF-8 to code points; a malformed, overlong or surrogate sequence reads as one
// replacement character for its first byte.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this many bytes; a lower result is an overlong form
        // and is refused below.
        char32_t least = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            cp = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            cp = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            cp = lead & 0x07;
            least = 0x10000;
        }
        // A lead byte that matched no range leaves extra at 0 and fails here, as does a sequence
        // cut off by the end of the text, so text[i + k] stays in bounds.
        bool ok = extra > 0 && i + extra < text.size();
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then
            // 0x20AC.
            cp = (cp << 6) | (next & 0x3F);
        }
        ok = ok && cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(ok ? cp : kReplacement);
        // A failed sequence skips its first byte only, so a newline or letter that follows a
        // broken lead is still read. E2 82 41 gives two replacements and then 'A'.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

// FreeType's 26.6 arithmetic: font units scaled to 1/64 pixel, then up to whole pixels.
long To64(int units, float scale) {
    return std::lround(static_cast<double>(units) * scale * 64.0);
}
// Rounds towards positive infinity, negative values too: 65 gives 2, 64 gives 1 and -65 gives -1.
int Ceil64(long value) {
    return static_cast<int>((value + 63) >> 6);
}

}  // namespace

// One loaded font. stb_truetype keeps a pointer into the file's bytes instead of copying them, so
// bytes must stay unchanged and in place for as long as info is used.
struct StbTextRasterizer::Face {
    std::string bytes;
    stbtt_fontinfo info{};
    int ascender = 0;
    int descender = 0;
    int lineGap = 0;

    struct Glyph {
        int index = 0;
        int advance = 0;
    };
    Glyph Find(char32_t cp) const {
        Glyph g;
        // A character the font lacks yields index 0, the font's missing-glyph shape, so it still
        // takes up room and is drawn.
        g.index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&info, g.index, &g.advance, &bearing);
        return g;
    }

    // One line's glyphs: each one's whole-pixel pen and the line's extent from the pen's start.
    struct Placed {
        int glyph;
        int pen;  // whole pixels from the line's origin
    };
    struct Line {
        std::vector<Placed> glyphs;
        // Both extents start at the pen's origin, so minX is never positive: ink that begins right
        // of the origin keeps its gap, and only ink that overhangs to the left moves the edge.
        int minX = 0;
        int maxX = 0;
        // Rows of ink above and below the baseline.
        int above = 0;
        int below = 0;
        int width() const { return maxX - minX; }
    };
    Line Lay(const std::vector<char32_t>& cps, std::size_t from, std::size_t to,
             float scale) const {
        Line line;
        // The pen is summed in 1/64 pixel and cut to whole pixels only to place a glyph, so
        // rounding does not pile up along the line. Advances of 7.5 pixels (480 units) put the
        // pens at 0, 7 and 15.
        long pen64 = 0;
        for (std::size_t i = from; i < to; ++i) {
            const Glyph g = Find(cps[i]);
            const int pen = static_cast<int>(pen64 >> 6);
            int x0 = 0;
            int y0 = 0;
            int x1 = 0;
            int y1 = 0;
            stbtt_GetGlyphBitmapBox(&info, g.index, scale, scale, &x0, &y0, &x1, &y1);
            if (x1 > x0) {
                line.minX = std::min(line.minX, pen + x0);
                line.maxX = std::max(line.maxX, pen + x1);
                // Bitmap boxes count y downwards from the baseline, so ink above it has a negative
                // y0.
                line.above = std::max(line.above, -y0);
                line.below = std::max(line.below, y1);
            }
            line.glyphs.push_back({g.index, pen});
            pen64 += To64(g.advance, scale);
            // The pen after the glyph counts as well as its ink; without this, spaces at the end
            // of a line would add no width.
            line.maxX = std::max(line.maxX, static_cast<int>(pen64 >> 6));
        }
        return line;
    }
};

StbTextRasterizer::StbTextRasterizer() : StbTextRasterizer(kRegularFont, kBoldFont) {}

StbTextRasterizer::StbTextRasterizer(std::string regularFont, std::string boldFont)
    : paths_{std::move(regularFont), std::move(boldFont)} {}

StbTextRasterizer::~StbTextRasterizer() = default;

// Loads a font at its first use and keeps it, so the returned pointer holds for the rasteriser's
// lifetime. A failure is remembered too: later calls return null without reading the file or
// logging again.
StbTextRasterizer::Face* StbTextRasterizer::FaceFor(bool bold) {
    const int i = bold ? 1 : 0;
    if (faces_[i] || failed_[i]) return faces_[i].get();
    auto face = std::make_unique<Face>();
    std::ifstream in(paths_[i], std::ios::binary);
    face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const auto* data = reinterpret_cast<const unsigned char*>(face->bytes.data());
    // A file that cannot be opened reads as no bytes, so this one test covers it; it must come
    // first because the stb calls read from data.
    if (face->bytes.empty() ||
        stbtt_InitFont(&face->info, data, stbtt_GetFontOffsetForIndex(data, 0)) == 0) {
        failed_[i] = true;
        Log::Error("font " + paths_[i] + " could not be opened; its text is not drawn");
        return nullptr;
    }
    stbtt_GetFontVMetrics(&face->info, &face->ascender, &face->descender, &face->lineGap);
    // Moving the pointer leaves the Face where it is on the heap, so the addresses info holds into
    // bytes stay good.
    faces_[i] = std::move(face);
    return faces_[i].get();
}

std::optional<StbTextRasterizer::Metrics> StbTextRasterizer::FontMetrics(int pixelSize, bool bold) {
    if (pixelSize < 1 || pixelSize > kMaxPixelSize) return std::nullopt;
    const Face* face = FaceFor(bold);
    if (!face) return std::nullopt;
    const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
    Metrics m;
    m.ascent = Ceil64(To64(face->ascender, scale));
    m.descent = Ceil64(To64(face->descender, scale));
    // The height is rounded once from the whole span, so it can differ from ascent minus descent:
    // 672 and -176 units round to 11 and -2, but their span of 848 rounds to 14.
    m.height = Ceil64(To64(face->ascender - face->descender, scale));
    m.lineSkip = Ceil64(To64(face->ascender - face->descender + face->lineGap, scale));
    return m;
}

namespace {

// The lines of a text: it breaks at each '\n', except one that ends the text, which stays
// on the last line as a character of its own.
std::vector<std::pair<std::size_t, std::size_t>> Lines(const std::vector<char32_t>& cps) {
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        // "a\nb\n" gives the ranges 0..1 and 2..4, the second one holding the final newline. An
        // empty text would give one empty range.
        if (cps[i] != U'\n' || i + 1 == cps.size()) continue;
        lines.emplace_back(start, i);
        start = i + 1;
    }
    lines.emplace_back(start, cps.size());
    return lines;
}

}  // namespace

// The lines of a text laid out in one box: the widest line's width; a line pitch of the
// font's height, or of its line skip when there are several; and the baseline lowered, the
// box deepened, where a glyph reaches above the ascent or below the font's height.
struct StbTextRasterizer::Layout {
    std::vector<Face::Line> lines;
    int width = 0;
    int height = 0;
    int pitch = 0;
    int ascent = 0;
};

// Places every line and sizes the box around them. The scale is handed back so that Coverage draws
// the glyphs at the very scale they were laid out with; it is set only once the font's metrics are
// known.
std::optional<StbTextRasterizer::Layout> StbTextRasterizer::Lay(std::string_view text,
                                                                int pixelSize, bool bold,
                                                                float& scale) {
    if (text.empty()) return std::nullopt;
    const std::optional<Metrics> m = FontMetrics(pixelSize, bold);
    if (!m) return std::nullopt;
    // FontMetrics has just succeeded, so the face is loaded and FaceFor cannot return null here.
    const Face& face = *FaceFor(bold);
    scale = stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(pixelSize));
    const std::vector<char32_t> cps = CodePoints(text);
    const bool several = text.find('\n') != std::string_view::npos;
    Layout layout;
    // These start from the font's own metrics and only grow, so small glyphs never shrink the box.
    // They are shared by all lines: a tall glyph on any line lowers the first baseline.
    int above = m->ascent;
    int below = m->height - m->ascent;
    for (const auto& [from, to] :
         several ? Lines(cps) : std::vector<std::pair<std::size_t, std::size_t>>{{0, cps.size()}}) {
        layout.lines.push_back(face.Lay(cps, from, to, scale));
        layout.width = std::max(layout.width, layout.lines.back().width());
        above = std::max(above, layout.lines.back().above);
        below = std::max(below, layout.lines.back().below);
    }
    layout.pitch = several ? m->lineSkip : m->height;
    layout.ascent = above;
    // The pitch counts between baselines only. Three lines with pitch 20, above 15 and below 4
    // give 20 * 2 + 15 + 4 = 59.
    layout.height = layout.pitch * static_cast<int>(layout.lines.size() - 1) + above + below;
    return layout;
}

std::optional<PixelSize> StbTextRasterizer::BoxSize(std::string_view text, int pixelSize,
                                                    bool bold) {
    float scale = 0;
    const std::optional<Layout> layout = Lay(text, pixelSize, bold, scale);
    if (!layout) return std::nullopt;
    return PixelSize{layout->width, layout->height};
}

std::optional<TextBitmap> StbTextRasterizer::Coverage(std::string_view text, int pixelSize,
                                                      bool bold, TextAlign align) {
    float scale = 0;
    const std::optional<Layout> layout = Lay(text, pixelSize, bold, scale);
    if (!layout) return std::nullopt;
    const Face& face = *FaceFor(bold);
    TextBitmap bitmap;
    // Text whose glyphs have neither ink nor advance lays out to width 0; the bitmap still gets
    // one column.
    bitmap.width = std::max(layout->width, 1);
    bitmap.height = layout->height;
    bitmap.alpha.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height, 0);

    std::vector<unsigned char> glyph;
    for (std::size_t l = 0; l < layout->lines.size(); ++l) {
        const Face::Line& line = layout->lines[l];
        int left = 0;
        // The spare width is halved and rounded down: a 61-pixel line in a 100-pixel box starts at
        // 19.
        if (align == TextAlign::Center) left = (layout->width - line.width()) / 2;
        if (align == TextAlign::Right) left = layout->width - line.width();
        const int baseline = static_cast<int>(l) * layout->pitch + layout->ascent;
        for (const Face::Placed& placed : line.glyphs) {
            int x0 = 0;
            int y0 = 0;
            int x1 = 0;
            int y1 = 0;
            stbtt_GetGlyphBitmapBox(&face.info, placed.glyph, scale, scale, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0;
            const int gh = y1 - y0;
            // Glyphs without ink, such as a space, have done their part by moving the pen.
            if (gw <= 0 || gh <= 0) continue;
            glyph.assign(static_cast<std::size_t>(gw) * gh, 0);
            stbtt_MakeGlyphBitmap(&face.info, glyph.data(), gw, gh, gw, scale, scale, placed.glyph);
            // Taking minX away brings the line's leftmost extent to left: with minX -2, a first
            // glyph at pen 0 with x0 -2 lands exactly there.
            const int ox = left - line.minX + placed.pen + x0;
            const int oy = baseline + y0;
            for (int y = 0; y < gh; ++y) {
                const int ty = oy + y;
                if (ty < 0 || ty >= bitmap.height) continue;
                for (int x = 0; x < gw; ++x) {
                    const int tx = ox + x;
                    if (tx < 0 || tx >= bitmap.width) continue;
                    std::uint8_t& out =
                        bitmap.alpha[static_cast<std::size_t>(ty) * bitmap.width + tx];
                    // Neighbouring glyph boxes may overlap, so the stronger coverage wins; plain
                    // assignment would let a later glyph's empty corner erase earlier ink.
                    out = std::max<std::uint8_t>(out, glyph[static_cast<std::size_t>(y) * gw + x]);
                }
            }
        }
    }
    return bitmap;
}

// Counts a line after every newline, even a final one, unlike Lay: "a\n" is two lines high here
// but one in the bitmap. The height comes from the font alone, whatever the glyphs' ink.
Vec2 StbTextRasterizer::Measure(std::string_view text, int pixelSize, bool bold) {
    if (text.empty()) return {};
    const std::optional<StbTextRasterizer::Metrics> metrics = FontMetrics(pixelSize, bold);
    if (!metrics) return {};
    int widest = 0;
    int lines = 0;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find('\n', at);
        const std::string_view line =
            text.substr(at, end == std::string_view::npos ? text.npos : end - at);
        if (!line.empty()) {
            // Each line is sized by itself and holds no newline, so its width is that of a
            // single-line layout.
            if (const std::optional<PixelSize> size = BoxSize(line, pixelSize, bold))
                widest = std::max(widest, size->width);
        }
        ++lines;
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    const int height = metrics->height + metrics->lineSkip * (lines - 1);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

std::optional<Pixmap> StbTextRasterizer::Rasterise(std::string_view text, int pixelSize, bool bold,
                                                   TextAlign align) {
    const std::optional<TextBitmap> coverage = Coverage(text, pixelSize, bold, align);
    if (!coverage) return std::nullopt;
    Pixmap pixmap(coverage->width, coverage->height);
    // White fills the upper three bytes and coverage becomes the alpha in the lowest: 0x80 gives
    // 0xffffff80.
    for (std::size_t i = 0; i < pixmap.pixels.size(); ++i)
        pixmap.pixels[i] = 0xffffff00u | coverage->alpha[i];
    return pixmap;
}

}  // namespace platform
