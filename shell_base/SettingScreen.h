#pragma once

#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "shell_base/FixedObject.h"

namespace plinkora {

// Shrinks the home screen's button panel on narrow canvases: when its object is created,
// a canvas of fixedObj narrower than 700 units scales PnButtonHome to 0.8.
class SettingScreen : public platform::Cloneable<SettingScreen> {
public:
    static constexpr float kNarrowCanvas = 700.0f;
    static constexpr float kSmallScale = 0.8f;

    platform::Handle<platform::GameObject> PnButtonHome;
    platform::Handle<FixedObject> fixedObj;

    void Awake() override;
    void SettingScreneSmall();
    void RemapReferences(const platform::CloneMap& map) override;
};

}  // namespace plinkora
