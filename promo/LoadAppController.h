#pragma once

#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace plinkora {

// Switches a promotion object on once the app has been running for a set time, at most once.
class LoadAppController : public platform::Cloneable<LoadAppController> {
public:
    bool isLoadApp = false;
    // Seconds of running time before `app` goes on (a scene value).
    float timeToShowAppPromotion = 0.0f;
    platform::Handle<platform::GameObject> app;

    void Update() override;
    void RemapReferences(const platform::CloneMap& map) override;
};

}  // namespace plinkora
