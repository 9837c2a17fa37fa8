/*
 * Forwards settings and kills to one tween, looked up again by index and generation on every call.
 * It holds no pointer to the tween itself, so a ref may outlive its tween, but the manager must
 * outlive the ref.
 */
#include "platform/motion/TweenRef.h"

#include <utility>

#include "platform/motion/TweenManager.h"

namespace platform {

TweenRef& TweenRef::SetEase(Ease ease) {
    if (manager_) {
        if (auto* t = manager_->Find(index_, generation_)) t->ease = ease;
    }
    return *this;
}

TweenRef& TweenRef::SetUnscaledTime(bool unscaled) {
    if (manager_) {
        if (auto* t = manager_->Find(index_, generation_)) t->unscaled = unscaled;
    }
    return *this;
}

TweenRef& TweenRef::SetDelay(float seconds) {
    if (manager_) {
        // Replaces any earlier delay. Tick counts it down even after the tween has begun, so
        // setting it midway holds the tween still for that long.
        if (auto* t = manager_->Find(index_, generation_)) t->delay = seconds > 0 ? seconds : 0;
    }
    return *this;
}

TweenRef& TweenRef::OnComplete(std::function<void()> callback) {
    if (manager_) {
        if (auto* t = manager_->Find(index_, generation_)) t->onComplete = std::move(callback);
    }
    return *this;
}

void TweenRef::Kill(bool complete) {
    if (!manager_) return;
    auto* t = manager_->Find(index_, generation_);
    if (!t) return;
    Object* target = t->target.get();
    if (complete && target) {
        if (!t->started) manager_->Begin(*t, *target);
        manager_->Apply(*t, *target, 1.0f);
    }
    // If the target is already gone there is no end value to apply, so this becomes a plain kill
    // without the callback.
    manager_->Finish(index_, complete && target);
    manager_->Compact();
}

bool TweenRef::IsActive() const {
    return manager_ && manager_->Find(index_, generation_);
}

float TweenRef::elapsed() const {
    if (!manager_) return 0.0f;
    const auto* t = manager_->Find(index_, generation_);
    return t ? static_cast<float>(t->elapsed) : 0.0f;
}

}  // namespace platform
