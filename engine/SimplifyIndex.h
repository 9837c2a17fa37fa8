#pragma once

#include <vector>

namespace GameTessaroCore {

// Rows and columns cleared by one GameBoard::Simplify, ascending; either may be empty.
class SimplifyIndex {
public:
    SimplifyIndex(std::vector<int> rows, std::vector<int> columns);

    const std::vector<int>& GetRows() const;
    const std::vector<int>& GetColumns() const;

private:
    std::vector<int> rows;
    std::vector<int> columns;
};

}  // namespace GameTessaroCore
