#include "app/AppIcon.h"

#include <algorithm>

#include "platform/media/Painter.h"
#include "platform/media/Pictures.h"

namespace plinkora {

namespace {

// A 3 x 3 corner of a board: palette index of each cell, -1 empty.
constexpr int kCells[3][3] = {
    {0, 0, 2},
    {-1, 5, 2},
    {3, 5, 2},
};

}  // namespace

platform::Pixmap AppIcon::Paint(int size) {
    using platform::RectF;
    platform::Pixmap pm(size, size);
    platform::Painter p(pm);
    const float s = static_cast<float>(size);
    const RectF face{s * 0.03f, s * 0.03f, s * 0.94f, s * 0.94f};
    p.FillRoundedRectGradient(face, s * 0.2f, platform::Pictures::kNightTop,
                              platform::Pictures::kNightBottom);
    const float margin = s * 0.15f;
    const float pitch = (s - 2 * margin) / 3;
    // Small icons keep a gap of at least one pixel between cells.
    const float gap = std::max(1.0f, pitch * 0.06f);
    const auto& palette = platform::Pictures::PiecePalette();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const RectF cell =
                RectF{margin + c * pitch, margin + r * pitch, pitch, pitch}.Inset(gap);
            const float radius = pitch * 0.16f;
            if (kCells[r][c] < 0) {
                p.InsetCell(cell, radius, platform::Color::Rgba8(52, 66, 104));
            } else {
                p.BevelCell(cell, radius, palette[static_cast<std::size_t>(kCells[r][c])]);
            }
        }
    }
    return pm;
}

}  // namespace plinkora
