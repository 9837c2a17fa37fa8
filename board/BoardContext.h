#pragma once

#include <vector>

#include "engine/Backend.h"
#include "platform/widgets/Sprite.h"

namespace plinkora {

// What the board view needs from the game above it: the cell pictures (a saved picture index
// is an index into them; none while the game holds no picture list), the picture of the piece
// being dragged for the drop preview, and the bonus of the last clear for the floating score.
// The scene assembly binds one as platform::Bound<BoardContext>; with none bound the board
// shows no saved cells and a bonus of 0.
class BoardContext {
public:
    virtual ~BoardContext() = default;

    virtual const std::vector<platform::Sprite>* CellPictures() const = 0;
    virtual platform::Sprite PreviewPicture() const = 0;
    virtual int ScoreBonus() const = 0;
    virtual GameTessaroCore::Backend* EngineFacade() const = 0;
};

}  // namespace plinkora
