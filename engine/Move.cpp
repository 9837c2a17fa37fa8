/*
 * Builds moves from letters picked by index, so one triple can serve any placing order.
 */
#include "engine/Move.h"

#include <cassert>

namespace GameTessaroCore {

// Indices 2, 0, 1 on the letters i, o, l give l, i, o.
Move::Move(const std::array<char, 3>& p, int i0, int i1, int i2, const GameBoard& f)
    : pieceCharaters{p[i0], p[i1], p[i2]}, gameBoard(f) {}

Move::Move() = default;

Move Move::Clone() const {
    assert(HasBoard());
    return *this;
}

}  // namespace GameTessaroCore
