#pragma once

#include <array>
#include <cstdint>
#include <map>

namespace GameTessaroCore {

// The view's catalogue: each playable letter as a 5x5 cell matrix anchored on its centre.
class DataMatrix {
public:
    using Matrix = std::array<std::array<int, 5>, 5>;

    class Piece {
    public:
        explicit Piece(const Matrix& mx);

        Matrix matrix;
        // Row and column offsets of the bounding box's top-left corner from the centre [2][2].
        std::int32_t Posx = 0;
        std::int32_t Posy = 0;
        // Centre of the bounding box relative to the matrix centre: (row, column, 0) in cells.
        std::array<float, 3> StartPos{};

        void SetPosInBoard();
    };

    // The 19 playable letters (no X); built before main and never changed.
    static const std::map<char, Piece> PiecesesDic;
};

}  // namespace GameTessaroCore
