/*
 * Sizes the object's rect once at start, so FixedObject::Awake must already have stored cell size
 * and side.
 */
#include "shell_base/BoundSize.h"

#include "platform/scene/GameObject.h"
#include "shell_base/BoardLayout.h"

namespace plinkora {

void BoundSize::Start() {
    const float S = BoardLayout::cellSize;
    const float side = S * static_cast<float>(BoardLayout::side) + S * SizeBound;
    gameObject().size = {side, side};
}

}  // namespace plinkora
