#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/motion/AnimationClip.h"
#include "platform/motion/ClipPlayer.h"
#include "platform/scene/Cloneable.h"

namespace platform {

// Named states, each playing a clip: `NameAnimator->Play("SettingStartAni")`.
class Animator : public Cloneable<Animator, ClipPlayer> {
public:
    void AddState(std::string state, std::shared_ptr<const AnimationClip> clip);
    // False (with a log line) for an unknown state.
    bool Play(std::string_view state);
    // The state played last ("" before any).
    const std::string& currentState() const { return current_; }

private:
    std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> states_;
    std::string current_;
};

}  // namespace platform
