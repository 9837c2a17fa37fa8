/*
 * Answers the board's questions from the game controller and score manager registered at the
 * moment of the call. While one is not registered, its answers are null, an empty sprite or 0, so
 * callers must be ready for those.
 */
#include "scene/KestrelBoardContext.h"

#include "gameplay/GameController.h"
#include "gameplay/ScoreManager.h"

namespace plinkora {

const std::vector<platform::Sprite>* KestrelBoardContext::CellPictures() const {
    const GameController* game = GameController::GameControllerIns.get();
    return game ? &game->SpriteOnePiece : nullptr;
}

platform::Sprite KestrelBoardContext::PreviewPicture() const {
    const GameController* game = GameController::GameControllerIns.get();
    return game ? game->spSquare : platform::Sprite{};
}

int KestrelBoardContext::ScoreBonus() const {
    const ScoreManager* score = ScoreManager::ScoreManagerIns.get();
    return score ? score->ScoreBonus : 0;
}

GameTessaroCore::Backend* KestrelBoardContext::EngineFacade() const {
    const GameController* game = GameController::GameControllerIns.get();
    return game ? game->BackEnd.get() : nullptr;
}

}  // namespace plinkora
