/*
 * Places an object's active children in a grid and remembers the inputs it used, so an unchanged
 * grid costs only one comparison. OnEnable registers the group with the runtime and forgets the
 * last layout; LayoutIfChanged compares a fresh snapshot from Current with the stored one and
 * calls Layout when they differ. Layout sizes the block of cells, finds its upper-left corner,
 * then writes each active child's position and size.
 */
#include "platform/widgets/GridLayoutGroup.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

namespace platform {
namespace {

// How far along the free space an alignment puts the block: 0, ½ or 1 on each axis.
Vec2 AlignmentFraction(GridLayoutGroup::Alignment alignment) {
    // Relies on the enumerators running row by row: MiddleRight is 5, so 5 % 3 = 2 and 5 / 3 = 1
    // give {1, 0.5}.
    const int i = static_cast<int>(alignment);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

}  // namespace

void GridLayoutGroup::OnEnable() {
    everLaidOut_ = false;
    if (Runtime* runtime = Runtime::CurrentOrNull()) runtime->AddLayoutGroup(this);
}

GridLayoutGroup::Settings GridLayoutGroup::Current() const {
    const GameObject& self = gameObject();
    return {&self,       constraintCount, cellSize,
            spacing,     self.size,       padding,
            startCorner, childAlignment,  self.childrenVersion()};
}

void GridLayoutGroup::LayoutIfChanged() {
    if (!everLaidOut_ || !(laidOut_ == Current())) Layout();
}

void GridLayoutGroup::Layout() {
    GameObject& self = gameObject();
    int count = 0;
    for (int i = 0; i < self.childCount(); ++i)
        count += self.GetChild(i)->activeSelf();
    const int columns = std::max(1, constraintCount);
    if (count > 0) {
        const int used = std::min(columns, count);
        // Rounds up: 7 children in 3 columns make (7 + 2) / 3 = 3 rows.
        const int rows = (count + columns - 1) / columns;
        const Vec2 pitch = cellSize + spacing;
        const Vec2 block{used * cellSize.x + (used - 1) * spacing.x,
                         rows * cellSize.y + (rows - 1) * spacing.y};
        const Vec2 inner{self.size.x - padding.left - padding.right,
                         self.size.y - padding.top - padding.bottom};
        const Vec2 fraction = AlignmentFraction(childAlignment);
        // Positions are relative to the rect's centre, y up. A block larger than inner makes the
        // difference negative, so it overhangs instead of shrinking.
        const float left = -self.size.x * 0.5f + padding.left + (inner.x - block.x) * fraction.x;
        const float top = self.size.y * 0.5f - padding.top - (inner.y - block.y) * fraction.y;
        const bool fromRight =
            startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
        const bool fromBottom =
            startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
        int n = 0;
        for (int i = 0; i < self.childCount(); ++i) {
            GameObject* child = self.GetChild(i);
            if (!child->activeSelf()) continue;
            int r = n / columns;
            int c = n % columns;
            ++n;
            // Mirrors within the used columns, so a short last row starts at the block's right
            // edge.
            if (fromRight) c = used - 1 - c;
            if (fromBottom) r = rows - 1 - r;
            child->localPosition = {left + cellSize.x * 0.5f + c * pitch.x,
                                    top - cellSize.y * 0.5f - r * pitch.y, child->localPosition.z};
            child->size = cellSize;
        }
    }
    // Stored for an empty grid too, so it is not laid out again until an input changes.
    laidOut_ = Current();
    everLaidOut_ = true;
}

}  // namespace platform
