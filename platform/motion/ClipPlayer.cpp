/*
 * Plays one clip on the owning object by multiplying its scale and alpha into the values the
 * object had when play began. PlayClip stores those values and shows the first sample; Advance
 * moves the time on, samples again and ends a clip that does not loop. Stop and a natural end both
 * pass through End.
 */
#include "platform/motion/ClipPlayer.h"

#include <cmath>
#include <utility>

#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/widgets/Graphic.h"

namespace platform {

void ClipPlayer::PlayClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    // While a clip plays, localScale already holds an animated value; capturing it again would
    // compound, a base of 1 shown at 1.2 becoming a base of 1.2.
    if (!playing_) {
        startScale_ = gameObject().localScale;
        const Graphic* graphic = FirstGraphic();
        startAlpha_ = graphic ? graphic->color.a : 1.0f;
    }
    current_ = std::move(clip);
    time_ = 0.0f;
    playing_ = true;
    Sample();
    if (Runtime* runtime = Runtime::CurrentOrNull()) runtime->AddClipPlayer(this);
}

void ClipPlayer::Stop() {
    if (!playing_) return;
    End();
}

bool ClipPlayer::Advance(float delta) {
    if (!playing_) return false;
    time_ += delta;
    const float length = current_->length();
    if (current_->loop && length > 0.0f) {
        // Keeps the overshoot: time 1.3 in a clip of length 1 continues at 0.3.
        time_ = std::fmod(time_, length);
    } else if (time_ >= length) {
        time_ = length;
        Sample();
        End();
        return false;
    }
    Sample();
    return true;
}

void ClipPlayer::Sample() {
    GameObject& object = gameObject();
    if (current_->hasScale()) object.localScale = startScale_ * current_->ScaleAt(time_);
    if (current_->hasAlpha()) {
        if (Graphic* graphic = FirstGraphic())
            graphic->color.a = startAlpha_ * current_->AlphaAt(time_);
    }
}

Graphic* ClipPlayer::FirstGraphic() const {
    GameObject& object = gameObject();
    for (int i = 0; i < object.componentCount(); ++i) {
        if (Graphic* graphic = object.GetComponentAt(i)->AsGraphic()) return graphic;
    }
    return nullptr;
}

void ClipPlayer::End() {
    playing_ = false;
    // Only the scale is put back; alpha stays as last sampled.
    if (current_->restoreScale) gameObject().localScale = startScale_;
}

}  // namespace platform
