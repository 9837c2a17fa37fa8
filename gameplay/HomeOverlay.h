#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

namespace plinkora {

// The home overlay as the game's panels see it: the pause panel's home button plays its
// entrance, the game-over panel's home button shows it again. The shell's home controller
// implements it, so the panels need not see the shell above them.
class HomeOverlay : public platform::Component {
public:
    // Plays the entrance again after a game over.
    virtual void PlayHome() = 0;
    // The entrance: the buttons grow in, then the play button starts pulsing.
    virtual platform::Routine StartHome() = 0;
};

}  // namespace plinkora
