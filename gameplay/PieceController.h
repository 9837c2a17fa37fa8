#pragma once

namespace plinkora {

// A tray piece. The layout component sets the cell size and tray scale before any
// component starts.
class PieceController {
public:
    static inline float SizeOnePiecese = 0.0f;
    static inline float sizeScalePiecese = 0.5f;
};

}  // namespace plinkora
