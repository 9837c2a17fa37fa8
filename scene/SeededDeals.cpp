#include "scene/SeededDeals.h"

#include "engine/PatternGenerate.h"
#include "gameplay/GameController.h"

namespace plinkora {

void SeededDeals::Start() {
    GameController* game = GameController::GameControllerIns.get();
    if (!game || !game->BackEnd) return;
    // Waits for a request already running; its triple is replaced by the one asked below.
    game->BackEnd->SetPatternGenerate(GameTessaroCore::PatternGenerate(seed));
    if (game->Replay == GameController::DealMode::kFirstDeal) {
        game->GameCtr(GameController::DealMode::kFirstDeal);
    }
}

}  // namespace plinkora
