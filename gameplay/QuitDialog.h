#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace plinkora {

// The quit dialog as the game controller sees it: once a frame it lets the dialog watch
// the back key. The shell's quit controller implements it and registers here when it
// starts, so the game need not see the shell above it.
class QuitDialog : public platform::Component {
public:
    // The first live quit dialog that started.
    static inline platform::Handle<QuitDialog> QuitControllerIns;

    // The frame step: opens the dialog on the back key and runs the backdrop's fade.
    virtual void exitGame() = 0;
};

}  // namespace plinkora
