/*
 * Computes a square frame once from the shared layout: S 100, N 8 and SizeBound 0.5 give 850.
 */
#include "shell/BoundSize.h"

#include "platform/GameObject.h"
#include "shell/BoardLayout.h"

namespace plinkora {

void BoundSize::Start() {
    const float S = BoardLayout::cellSize;
    const float side = S * static_cast<float>(BoardLayout::side) + S * SizeBound;
    gameObject().size = {side, side};
}

}  // namespace plinkora
