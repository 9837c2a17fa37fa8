#include "platform/media/DirtyRegion.h"

#include <algorithm>

namespace platform {
namespace {

// Parts this close are drawn as one: a part of its own costs a pass over every item.
constexpr int kNear = 16;

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool Near(const PixelRect& a, const PixelRect& b) {
    return a.x0 < b.x1 + kNear && b.x0 < a.x1 + kNear && a.y0 < b.y1 + kNear && b.y0 < a.y1 + kNear;
}

}  // namespace

void DirtyRegion::Add(PixelRect rect) {
    rect = {std::max(rect.x0, 0), std::max(rect.y0, 0), std::min(rect.x1, window_.width),
            std::min(rect.y1, window_.height)};
    if (rect.empty()) return;
    // A merged part may reach others it did not before: merge until none is near.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            if (!Near(parts_[i], rect)) continue;
            rect = Union(rect, parts_[i]);
            parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    parts_.push_back(rect);
    if (parts_.size() <= kMaxParts) return;
    PixelRect all = parts_.front();
    for (const PixelRect& part : parts_)
        all = Union(all, part);
    parts_.assign(1, all);
}

bool DirtyRegion::MostOfTheWindow() const {
    long long covered = 0;
    for (const PixelRect& part : parts_)
        covered += part.area();
    return 2 * covered >= static_cast<long long>(window_.width) * window_.height;
}

}  // namespace platform
