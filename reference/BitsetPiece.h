#pragma once

#include "reference/Bits128.h"

namespace PlainReference {

// One piece as a 128-bit set: bit row × 10 + column for each cell of its box, with the box's
// top-left corner on bit 0.
class BitsetPiece {
public:
    using Bits = Bits128;

    // The piece of this letter, built from the plain catalogue's drawn shapes; nullptr for a
    // letter that names no piece.
    static const BitsetPiece* Find(char letter);
    static const BitsetPiece& Get(char letter);  // throws std::out_of_range

    char Letter() const { return letter_; }
    int Weight() const { return weight_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const Bits& Cells() const { return cells_; }

private:
    BitsetPiece(char letter, const Bits& cells, int width, int height);

    char letter_;
    Bits cells_;
    int weight_;
    int width_;
    int height_;
};

}  // namespace PlainReference
