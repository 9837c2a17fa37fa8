#pragma once

#include <vector>

#include "platform/media/Letterbox.h"

namespace platform {

// A rectangle of window pixels, x0 and y0 included, x1 and y1 not.
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool Overlaps(const PixelRect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    constexpr bool operator==(const PixelRect&) const = default;
};

// The parts of a window to draw again: rectangles added one by one, clipped to the window
// and merged wherever they overlap or nearly touch, so that a few parts cover the changes.
class DirtyRegion {
public:
    // Past this many parts they are merged into one.
    static constexpr std::size_t kMaxParts = 8;

    explicit DirtyRegion(PixelSize window) : window_(window) {}

    void Add(PixelRect rect);
    const std::vector<PixelRect>& parts() const { return parts_; }
    bool empty() const { return parts_.empty(); }
    // The parts together cover so much of the window that drawing it all costs no more.
    bool MostOfTheWindow() const;

private:
    PixelSize window_;
    std::vector<PixelRect> parts_;
};

}  // namespace platform
