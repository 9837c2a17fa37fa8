#include "shell/LoadingSceneManager.h"

#include <algorithm>

#include "platform/routines/Time.h"
#include "platform/routines/Wait.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneManager.h"
#include "services/DataManager.h"

namespace plinkora {

namespace {

// The platform holds a load with activation held back at this progress.
constexpr float kLoadedProgress = 0.9f;

}  // namespace

void LoadingSceneManager::Awake() {
    DataManager::NumberPlay(DataManager::NumberPlay() + 1);
    // Only a later run with the app-open advert enabled keeps the scene's (slower) bar, so
    // the advert has time to appear over this scene.
    if (DataManager::NumberPlay() == 1 || !DataManager::ShowOpenAds()) speedLoad = kForcedSpeed;
}

void LoadingSceneManager::Start() {
    progress = 0.0f;
    if (progressBar) progressBar->fillAmount = 0.0f;
    isLoadDone = false;
    StartRoutine(LoadScene());
}

platform::Routine LoadingSceneManager::LoadScene() {
    asyncOperation = platform::SceneManager::LoadSceneAsync(sceneToLoad);
    // An unknown scene is logged by the scene manager; the loading scene stays.
    if (asyncOperation->failed()) co_return;
    asyncOperation->allowSceneActivation = false;
    while (asyncOperation->progress() < kLoadedProgress) {
        progress = asyncOperation->progress();
        co_await platform::NextFrame();
    }
    progress = 1.0f;
    co_await platform::WaitForSecondsRealtime(DelayAfterLoad);
    isLoadDone = true;
}

void LoadingSceneManager::Update() {
    if (!progressBar) return;
    const float t = std::min(1.0f, platform::Time::unscaledDeltaTime() * speedLoad);
    progressBar->fillAmount += (progress - progressBar->fillAmount) * t;
    if (isLoadDone && asyncOperation && progressBar->fillAmount >= kSwitchFill) {
        asyncOperation->allowSceneActivation = true;
    }
}

void LoadingSceneManager::RemapReferences(const platform::CloneMap& map) {
    map.Remap(progressBar);
}

}  // namespace plinkora
