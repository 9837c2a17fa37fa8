#pragma once

#include "platform/widgets/Sprite.h"

namespace plinkora {

// The program's icon for the desktop: a few of the game's own cells on the night board,
// painted at any size by the game's painter.
class AppIcon {
public:
    static platform::Pixmap Paint(int size);
};

}  // namespace plinkora
