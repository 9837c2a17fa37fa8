#pragma once

#include <vector>

#include "board/BoardContext.h"

namespace plinkora {

// The board's context in the main scene: the game controller's cell pictures and dragged
// piece and engine facade, and the score keeper's last bonus, read through their registered
// instances. SceneBindings binds one.
class KestrelBoardContext : public BoardContext {
public:
    const std::vector<platform::Sprite>* CellPictures() const override;
    platform::Sprite PreviewPicture() const override;
    int ScoreBonus() const override;
    GameTessaroCore::Backend* EngineFacade() const override;
};

}  // namespace plinkora
