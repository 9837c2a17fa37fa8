#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Slider.h"

namespace plinkora {

// A plain loader: loads a scene by build index in the background (activation not held
// back) and mirrors the load on a slider. It loads build index 1 when it starts.
class Loadding : public platform::Cloneable<Loadding> {
public:
    static constexpr int kFirstSceneIndex = 1;

    platform::Handle<platform::Slider> slide;

    void Start() override;
    void RemapReferences(const platform::CloneMap& map) override;

    // For binding to a control.
    void loadGame(int sceneIndex);
    platform::Routine LoadAsynchronously(int sceneIndex);
};

}  // namespace plinkora
