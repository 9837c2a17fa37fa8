#pragma once

#include "platform/Cloneable.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "shell/FixedObject.h"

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
