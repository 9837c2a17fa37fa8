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

// Named clips on an object, played by name: `animation->Play("Eat")`.
class Animation : public Cloneable<Animation, ClipPlayer> {
public:
    void AddClip(std::string name, std::shared_ptr<const AnimationClip> clip);
    std::shared_ptr<const AnimationClip> GetClip(std::string_view name) const;
    // False (with a log line) for a clip this object does not have.
    bool Play(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    using ClipPlayer::IsPlaying;

private:
    std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> clips_;
};

}  // namespace platform
