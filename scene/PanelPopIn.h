#pragma once

#include "platform/scene/Cloneable.h"

namespace plinkora {

// A dialog box that pops in each time its panel opens: from nothing to full size in 0.1 s,
// as the pause panel's ActiveObject does.
class PanelPopIn : public platform::Cloneable<PanelPopIn> {
public:
    static constexpr float kDuration = 0.1f;

    void OnEnable() override;
};

}  // namespace plinkora
