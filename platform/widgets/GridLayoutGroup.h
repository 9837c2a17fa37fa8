#pragma once

#include <cstdint>

#include "platform/scene/Cloneable.h"
#include "platform/scene/Math.h"

namespace platform {

// Lays out its object's active children in a grid of constraintCount columns, filled row
// by row from startCorner: every child gets size cellSize and sits at
//   cell (0, 0) + (c × (cellSize.x + spacing.x), −r × (cellSize.y + spacing.y))
// from the upper-left start corner (mirrored for the other corners). The block of cells is
// placed inside the object's rect, less the padding, by childAlignment. The layout runs at
// step 8 of every frame in which the children, the settings or the rect changed, and at
// once with Layout().
class GridLayoutGroup : public Cloneable<GridLayoutGroup> {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
        bool operator==(const Padding&) const = default;
    };

    int constraintCount = 1;
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    Padding padding;
    Corner startCorner = Corner::UpperLeft;
    Alignment childAlignment = Alignment::UpperLeft;

    void Layout();
    // Lays out only when something changed since the last layout.
    void LayoutIfChanged();

    void OnEnable() override;

private:
    struct Settings {
        const void* object = nullptr;
        int constraintCount = 0;
        Vec2 cellSize, spacing, rect;
        Padding padding;
        Corner startCorner = Corner::UpperLeft;
        Alignment childAlignment = Alignment::UpperLeft;
        std::uint32_t childrenVersion = 0;
        bool operator==(const Settings&) const = default;
    };
    Settings Current() const;

    Settings laidOut_;
    bool everLaidOut_ = false;
};

}  // namespace platform
