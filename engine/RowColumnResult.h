#pragma once

#include <vector>

namespace GameTessaroCore {

// Full lines found by GameBoard::CheckEat, ascending.
class RowColumnResult {
public:
    RowColumnResult();

    std::vector<int> listRow;
    std::vector<int> listCol;
};

}  // namespace GameTessaroCore
