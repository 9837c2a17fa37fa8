#pragma once

#include <memory>
#include <string>

#include "platform/routines/Routine.h"
#include "platform/scene/AsyncOperation.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Image.h"

namespace plinkora {

// The loading scene: counts the run, loads the main scene in the background with its
// activation held back, eases the bar towards the load's progress, and lets the switch
// happen only DelayAfterLoad seconds (real time) after the load has finished and once the
// bar shows at least 95 %.
class LoadingSceneManager : public platform::Cloneable<LoadingSceneManager> {
public:
    static constexpr float kSwitchFill = 0.95f;
    static constexpr float kForcedSpeed = 2.0f;

    static inline std::string sceneToLoad = "Kestrel";
    platform::Handle<platform::Image> progressBar;
    float speedLoad = kForcedSpeed;
    float DelayAfterLoad = 1.0f;
    std::shared_ptr<platform::AsyncOperation> asyncOperation;
    float progress = 0.0f;
    bool isLoadDone = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void RemapReferences(const platform::CloneMap& map) override;

    platform::Routine LoadScene();
};

}  // namespace plinkora
