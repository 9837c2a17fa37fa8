#pragma once

#include "platform/scene/Component.h"

namespace plinkora {

// The cross-promotion panel as the game controller sees it: while it is shown, the back key
// closes it instead of reaching the quit dialog. The promotion panel above implements it.
class PromotionPanel : public platform::Component {
public:
    // Open with a picture up.
    virtual bool IsShown() const = 0;
    virtual void Close() = 0;
};

}  // namespace plinkora
