/*
 * Builds curves from keys added in any order and reads them back by time. Insert keeps each list
 * sorted, which Sample relies on, and adding a key stretches the clip's length to the latest time
 * on either curve.
 */
#include "platform/motion/AnimationClip.h"

#include <algorithm>

namespace platform {

AnimationClip& AnimationClip::AddScaleKey(float time, float scale) {
    Insert(scale_, {time, scale});
    length_ = std::max(length_, time);
    return *this;
}

AnimationClip& AnimationClip::AddAlphaKey(float time, float alpha) {
    Insert(alpha_, {time, alpha});
    length_ = std::max(length_, time);
    return *this;
}

void AnimationClip::Insert(std::vector<Key>& keys, Key key) {
    // A key goes after those with the same time, so equal times keep the order they were added in.
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const Key& k) { return t < k.time; });
    keys.insert(at, key);
}

float AnimationClip::Sample(const std::vector<Key>& keys, float time) {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& b = keys[i];
        if (time > b.time) continue;
        const Key& a = keys[i - 1];
        const float span = b.time - a.time;
        if (span <= 0.0f) return b.value;
        // Eat's scale at 0.19 s is halfway from 1.15 at 0.08 to 0 at 0.3, so 0.575.
        return a.value + (b.value - a.value) * ((time - a.time) / span);
    }
    return keys.back().value;
}

std::shared_ptr<const AnimationClip> AnimationClip::Eat() {
    // Built on the first call and shared by all callers.
    static const std::shared_ptr<const AnimationClip> clip = [] {
        auto eat = std::make_shared<AnimationClip>();
        eat->AddScaleKey(0.0f, 1.0f).AddScaleKey(0.08f, 1.15f).AddScaleKey(0.3f, 0.0f);
        eat->AddAlphaKey(0.0f, 1.0f).AddAlphaKey(0.08f, 1.0f).AddAlphaKey(0.3f, 0.0f);
        eat->restoreScale = true;
        return eat;
    }();
    return clip;
}

}  // namespace platform
