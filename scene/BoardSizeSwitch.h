#pragma once

#include <string>

namespace plinkora {

// Switches the running game to another board size, for the settings panel's size button.
// Each size's store lives above the scene: the app implements it and binds it as
// platform::Bound<BoardSizeSwitch>; with none bound the button does nothing.
class BoardSizeSwitch {
public:
    virtual ~BoardSizeSwitch() = default;
    // "" when the switch to size is under way (or the game already has it), else what keeps
    // it from happening, for the player.
    virtual std::string Request(int size) = 0;
};

}  // namespace plinkora
