/*
 * Maps state names to clips, plays one on request and remembers the name of the state last played.
 */
#include "platform/motion/Animator.h"

#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"

namespace platform {

void Animator::AddState(std::string state, std::shared_ptr<const AnimationClip> clip) {
    for (auto& [known, existing] : states_) {
        if (known == state) {
            // Replaces the stored clip only; it starts nothing and leaves current_ alone.
            existing = std::move(clip);
            return;
        }
    }
    states_.emplace_back(std::move(state), std::move(clip));
}

bool Animator::Play(std::string_view state) {
    for (const auto& [known, clip] : states_) {
        if (known != state) continue;
        current_ = known;
        PlayClip(clip);
        return true;
    }
    // Reached only when no name matched, so current_ still names the earlier state.
    Log::Warning("Animator on \"" + gameObject().name + "\" has no state \"" + std::string(state) +
                 "\"");
    return false;
}

}  // namespace platform
