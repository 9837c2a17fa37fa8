#pragma once

#include <string>

namespace platform {

// A scene loading in the background, one build stage per frame. progress goes from 0 to
// 0.9 as the stages run and stays at 0.9 while allowSceneActivation is false; once allowed,
// the scene replaces the current one at the start of a frame, progress becomes 1 and
// isDone true. A load of an unknown scene is done at once with failed() true.
class AsyncOperation {
public:
    bool allowSceneActivation = true;

    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    std::string sceneName_;
};

}  // namespace platform
