/*
 * Shows a scene load on a slider: Start passes the first index to loadGame, whose routine polls
 * the operation once a frame until it is done.
 */
#include "shell/Loadding.h"

#include <algorithm>

#include "platform/routines/Wait.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneManager.h"

namespace plinkora {

void Loadding::Start() {
    loadGame(kFirstSceneIndex);
}

void Loadding::loadGame(int sceneIndex) {
    StartRoutine(LoadAsynchronously(sceneIndex));
}

platform::Routine Loadding::LoadAsynchronously(int sceneIndex) {
    const auto operation = platform::SceneManager::LoadSceneAsync(sceneIndex);
    while (!operation->isDone()) {
        // The slider is full at a progress of 0.9: 0.45 shows as 0.5, and the clamp holds 0.95 at
        // 1.
        if (slide) slide->SetValue(std::clamp(operation->progress() / 0.9f, 0.0f, 1.0f));
        co_await platform::NextFrame();
    }
}

void Loadding::RemapReferences(const platform::CloneMap& map) {
    map.Remap(slide);
}

}  // namespace plinkora
