#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace PlainReference {

// One piece as a list of (row, column) cells relative to the top-left corner of its box.
class PlainPiece {
public:
    // shape: rows top first, separated by '/', '#' a cell and '.' empty; spaces are ignored.
    // Throws std::invalid_argument for a ragged or empty shape.
    PlainPiece(char letter, std::string_view shape);

    char Letter() const { return letter_; }
    int Weight() const { return static_cast<int>(cells_.size()); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::pair<int, int>>& Cells() const { return cells_; }

private:
    char letter_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::pair<int, int>> cells_;
};

}  // namespace PlainReference
