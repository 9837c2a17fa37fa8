#pragma once

#include <memory>

#include "platform/motion/AnimationClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {

class Graphic;

// What Animation and Animator share: one clip playing on this object in game time, sampled
// at step 7 of each frame while the object is active (paused while it is not).
class ClipPlayer : public Component {
public:
    ClipPlayer() = default;
    // A copy does not play until told to.
    ClipPlayer(const ClipPlayer& other) : Component(other) {}

    bool IsPlaying() const { return playing_; }
    // Stops where it is (restoring the scale if the clip says so).
    void Stop();
    float clipTime() const { return time_; }
    const AnimationClip* currentClip() const { return current_.get(); }

    // Step 7; false once the clip has stopped.
    bool Advance(float delta);

protected:
    // Starts the clip from its beginning, sampled at once. Restarting a playing clip keeps
    // the scale and alpha remembered when it first began.
    void PlayClip(std::shared_ptr<const AnimationClip> clip);

private:
    void Sample();
    void End();
    Graphic* FirstGraphic() const;

    std::shared_ptr<const AnimationClip> current_;
    float time_ = 0.0f;
    bool playing_ = false;
    Vec3 startScale_{1, 1, 1};
    float startAlpha_ = 1.0f;
};

}  // namespace platform
