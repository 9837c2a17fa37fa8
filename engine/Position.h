#pragma once

#include <cstdint>

namespace GameTessaroCore {

// An anchor: the cell under the top-left corner of a piece's bounding box.
class Position {
public:
    Position(int r, int c);

    std::int32_t row;
    std::int32_t column;
};

}  // namespace GameTessaroCore
