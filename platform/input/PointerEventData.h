#pragma once

#include "platform/scene/Math.h"

namespace platform {

// What a pointer handler learns about the one pointer, in canvas units.
struct PointerEventData {
    Vec2 position;       // where the pointer is now
    Vec2 delta;          // movement since the previous pointer event
    Vec2 pressPosition;  // where the current press went down
};

}  // namespace platform
