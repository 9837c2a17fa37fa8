/*
 * Works out the room a text takes by splitting it at each newline, with the height built from the
 * rasteriser's font metrics and not from the glyphs' ink.
 */
#include "platform/web/StbTextMetrics.h"

#include <algorithm>

namespace platform {

Vec2 StbTextMetrics::Measure(std::string_view text, int pixelSize, bool bold) {
    if (text.empty()) return {};
    const std::optional<StbTextRasterizer::Metrics> metrics = text_.FontMetrics(pixelSize, bold);
    if (!metrics) return {};
    int widest = 0;
    int lines = 0;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find('\n', at);
        const std::string_view line =
            text.substr(at, end == std::string_view::npos ? text.npos : end - at);
        if (!line.empty()) {
            if (const std::optional<PixelSize> size = text_.Measure(line, pixelSize, bold))
                widest = std::max(widest, size->width);
        }
        ++lines;
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    // Only the steps between lines use the line skip: height 19, skip 20 and three lines give 19 +
    // 20 * 2 = 59.
    const int height = metrics->height + metrics->lineSkip * (lines - 1);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

}  // namespace platform
