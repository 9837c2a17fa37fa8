#pragma once

namespace plinkora {

// The board view. The layout component sets the board side before any component starts.
class SquareController {
public:
    static inline int MaxSquare = 0;
};

}  // namespace plinkora
