#include "shell/BoundSize.h"

#include "board/SquareController.h"
#include "gameplay/PieceController.h"
#include "platform/GameObject.h"

namespace plinkora {

void BoundSize::Start() {
    const float S = PieceController::SizeOnePiecese;
    const float side = S * static_cast<float>(SquareController::MaxSquare) + S * SizeBound;
    gameObject().size = {side, side};
}

}  // namespace plinkora
