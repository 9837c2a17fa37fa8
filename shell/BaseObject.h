#pragma once

#include "platform/scene/Cloneable.h"

namespace plinkora {

// Lets a control or an animation event hide the object it sits on.
class BaseObject : public platform::Cloneable<BaseObject> {
public:
    void DisableObject();
};

}  // namespace plinkora
