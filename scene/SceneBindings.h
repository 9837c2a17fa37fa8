#pragma once

#include "board/BoardContext.h"
#include "gameplay/GameItems.h"
#include "platform/system/Bound.h"
#include "scene/KestrelBoardContext.h"
#include "scene/KestrelGameItems.h"

namespace plinkora {

// What the board and the game below the main scene ask of it: the board's context and the
// game's items, bound for as long as this lives. The app holds one for its run; a test that
// builds the main scene holds its own.
class SceneBindings {
public:
    SceneBindings() = default;
    SceneBindings(const SceneBindings&) = delete;
    SceneBindings& operator=(const SceneBindings&) = delete;

private:
    KestrelBoardContext boardContext_;
    KestrelGameItems gameItems_;
    platform::Binding<BoardContext> boundContext_{&boardContext_};
    platform::Binding<GameItems> boundItems_{&gameItems_};
};

}  // namespace plinkora
