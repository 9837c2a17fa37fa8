/*
 * Keeps an object's clips in a list searched by name and hands the chosen one to the base class's
 * PlayClip.
 */
#include "platform/motion/Animation.h"

#include <string>

#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"

namespace platform {

void Animation::AddClip(std::string name, std::shared_ptr<const AnimationClip> clip) {
    // A known name has its clip replaced in place, so names stay unique.
    for (auto& [known, existing] : clips_) {
        if (known == name) {
            existing = std::move(clip);
            return;
        }
    }
    clips_.emplace_back(std::move(name), std::move(clip));
}

std::shared_ptr<const AnimationClip> Animation::GetClip(std::string_view name) const {
    for (const auto& [known, clip] : clips_) {
        if (known == name) return clip;
    }
    return nullptr;
}

bool Animation::Play(std::string_view name) {
    std::shared_ptr<const AnimationClip> clip = GetClip(name);
    // Whatever was playing carries on when the name is unknown.
    if (!clip) {
        Log::Warning("Animation on \"" + gameObject().name + "\" has no clip \"" +
                     std::string(name) + "\"");
        return false;
    }
    PlayClip(std::move(clip));
    return true;
}

bool Animation::IsPlaying(std::string_view name) const {
    // Compares the clips, not the names, so two names sharing one clip both count as playing.
    return IsPlaying() && currentClip() == GetClip(name).get();
}

}  // namespace platform
