/*
 * Runs tweens out of a pool of reusable slots, with order_ listing the used slots in the order
 * they were started. Start fills a slot; Tick then reads the start value through Begin, writes the
 * eased value through Apply and closes the tween through Finish. Finish only marks a slot dead;
 * Compact later recycles it and raises its generation, which makes older refs to it stale. Compact
 * does nothing during a tick, so callbacks can start and kill tweens without shifting the list
 * being walked.
 */
#include "platform/motion/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene/GameObject.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Image.h"

namespace platform {
namespace {

// Each mix lands exactly on b at the end: a + (b − a) × 1 may miss it by a rounding.
float Mix(float a, float b, float t) {
    // An eased t above 1 carries the result past b, which is how an overshoot reaches the target.
    return t == 1.0f ? b : a + (b - a) * t;
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)};
}

Color Lerp(Color a, Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// The turn from one angle to another the shorter way, in (−180, 180].
float ShorterTurn(float from, float to) {
    // fmod keeps the sign of the difference: from 350 to 10 gives -340, which the last correction
    // turns into +20.
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180.0f) turn -= 360.0f;
    if (turn <= -180.0f) turn += 360.0f;
    return turn;
}

// Guards the cast to GameObject in Begin. The default answers true, so a new kind with another
// sort of target has to be listed here.
bool IsObjectKind(TweenManager::Kind kind) {
    using Kind = TweenManager::Kind;
    switch (kind) {
        case Kind::Color:
        case Kind::BlendableColor:
        case Kind::Fill:
        case Kind::Float:
            return false;
        default:
            return true;
    }
}

}  // namespace

TweenRef TweenManager::Start(Spec spec) {
    if (!spec.target || !spec.target->alive()) return {};
    std::uint32_t index;
    if (!free_.empty()) {
        // A reused slot still holds the last tween's settings, so the fields below are set afresh;
        // its generation was already raised by Compact.
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Tween& t = slots_[index];
    t.live = true;
    t.started = false;
    t.unscaled = false;
    t.kind = spec.kind;
    t.ease = Ease::OutQuad;
    t.target = Handle<Object>(spec.target);
    t.duration = std::max(0.0f, spec.duration);
    t.elapsed = 0.0;
    t.delay = 0.0;
    t.to = spec.to;
    t.colorTo = spec.color;
    // Only Float keeps this start value; kinds that read theirs from the target overwrite it in
    // Begin.
    t.from = {spec.from, 0, 0};
    // Kinds that animate one number keep it in x, even for a vertical move or a rotation; Begin
    // and Apply read it from there.
    if (spec.kind == Kind::MoveY || spec.kind == Kind::LocalMoveY || spec.kind == Kind::Rotate ||
        spec.kind == Kind::Fill || spec.kind == Kind::Float) {
        t.to = {spec.value, 0, 0};
    }
    if (spec.kind == Kind::BlendableColor) {
        t.colorFrom = static_cast<Graphic*>(spec.target)->color;
    }
    t.points = std::move(spec.points);
    t.setter = std::move(spec.setter);
    t.onComplete = nullptr;
    order_.push_back(index);
    ++active_;
    return TweenRef(this, index, t.generation);
}

// Records what Apply needs from the target. It must run once per tween and before the first Apply:
// a second run would insert the start point of a path again.
void TweenManager::Begin(Tween& t, Object& target) {
    t.started = true;
    if (IsObjectKind(t.kind)) {
        auto& object = static_cast<GameObject&>(target);
        switch (t.kind) {
            case Kind::Move:
                t.from = object.position();
                break;
            case Kind::LocalMove:
                t.from = object.localPosition;
                break;
            case Kind::MoveY:
                t.from = {object.position().y, 0, 0};
                break;
            case Kind::LocalMoveY:
                t.from = {object.localPosition.y, 0, 0};
                break;
            case Kind::Scale:
                t.from = object.localScale;
                break;
            case Kind::Rotate:
                t.from = {object.localRotation, 0, 0};
                t.turn = ShorterTurn(object.localRotation, t.to.x);
                break;
            case Kind::Path:
            case Kind::LocalPath: {
                const Vec3 start = t.kind == Kind::Path ? object.position() : object.localPosition;
                t.points.insert(t.points.begin(), start);
                t.lengths.assign(1, 0.0f);
                // lengths[i] is the distance along the path from the start to point i. Start
                // (0,0,0) with points (3,0,0) and (3,4,0) gives 0, 3, 7. With no points given,
                // only the start remains and the total is 0.
                for (std::size_t i = 1; i < t.points.size(); ++i) {
                    t.lengths.push_back(t.lengths.back() + Distance(t.points[i - 1], t.points[i]));
                }
                break;
            }
            default:
                break;
        }
        return;
    }
    if (t.kind == Kind::Color) {
        t.colorFrom = static_cast<Graphic&>(target).color;
    } else if (t.kind == Kind::BlendableColor) {
        t.colorApplied = t.colorFrom;
    } else if (t.kind == Kind::Fill) {
        t.from = {static_cast<Image&>(target).fillAmount, 0, 0};
    }
}

void TweenManager::Apply(Tween& t, Object& target, float e) {
    switch (t.kind) {
        case Kind::Move:
            static_cast<GameObject&>(target).SetPosition(Lerp(t.from, t.to, e));
            return;
        case Kind::LocalMove:
            static_cast<GameObject&>(target).localPosition = Lerp(t.from, t.to, e);
            return;
        case Kind::MoveY: {
            auto& object = static_cast<GameObject&>(target);
            // The position is read anew each time, so x and z keep whatever other tweens or code
            // have set.
            Vec3 p = object.position();
            p.y = Mix(t.from.x, t.to.x, e);
            object.SetPosition(p);
            return;
        }
        case Kind::LocalMoveY: {
            auto& object = static_cast<GameObject&>(target);
            object.localPosition.y = Mix(t.from.x, t.to.x, e);
            return;
        }
        case Kind::Scale:
            static_cast<GameObject&>(target).localScale = Lerp(t.from, t.to, e);
            return;
        case Kind::Rotate:
            // The final angle is written as given: from 350 to 10 the value climbs towards 370,
            // then lands on 10.
            static_cast<GameObject&>(target).localRotation =
                e >= 1.0f ? t.to.x : t.from.x + t.turn * e;
            return;
        case Kind::Color:
            static_cast<Graphic&>(target).color = Lerp(t.colorFrom, t.colorTo, e);
            return;
        case Kind::BlendableColor: {
            const Color now = Lerp(t.colorFrom, t.colorTo, e);
            Color& c = static_cast<Graphic&>(target).color;
            // Adds only the change since the last call. If red goes from 1 to 0.5 and the mix now
            // stands at 0.75, the first call adds -0.25, leaving the contributions of other tweens
            // in place.
            c = {c.r + now.r - t.colorApplied.r, c.g + now.g - t.colorApplied.g,
                 c.b + now.b - t.colorApplied.b, c.a + now.a - t.colorApplied.a};
            t.colorApplied = now;
            return;
        }
        case Kind::Fill:
            static_cast<Image&>(target).fillAmount = Mix(t.from.x, t.to.x, e);
            return;
        case Kind::Path:
        case Kind::LocalPath: {
            const float total = t.lengths.back();
            Vec3 at = t.points.back();
            if (total > 0.0f && e < 1.0f) {
                // Clamped, so easing that overshoots cannot leave the path.
                const float along = std::clamp(e, 0.0f, 1.0f) * total;
                std::size_t i = 1;
                // Finds the segment holding that distance. With lengths 0, 3, 7 and e = 0.5, along
                // is 3.5, i stops at 2 and part is 0.5 / 4 = 0.125.
                while (i + 1 < t.lengths.size() && t.lengths[i] < along)
                    ++i;
                const float span = t.lengths[i] - t.lengths[i - 1];
                // Repeated points make a segment of zero length; taking its end avoids a division
                // by zero.
                const float part = span > 0.0f ? (along - t.lengths[i - 1]) / span : 1.0f;
                at = Lerp(t.points[i - 1], t.points[i], part);
            }
            auto& object = static_cast<GameObject&>(target);
            if (t.kind == Kind::Path) {
                object.SetPosition(at);
            } else {
                object.localPosition = at;
            }
            return;
        }
        case Kind::Float:
            if (t.setter) t.setter(Mix(t.from.x, t.to.x, e));
            return;
    }
}

void TweenManager::Tick(float gameDelta, float realDelta) {
    ++ticking_;
    // The count is fixed up front, so tweens appended by callbacks wait for the next tick.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = order_[i];
        Tween& t = slots_[index];
        // A tween killed earlier in this pass is still listed, because Compact is held off until
        // the loop ends.
        if (!t.live) continue;
        Object* target = t.target.get();
        if (!target) {
            t.live = false;
            --active_;
            continue;
        }
        double dt = t.unscaled ? realDelta : gameDelta;
        if (t.delay > 0.0) {
            t.delay -= dt;
            if (t.delay > kTimeSlack) continue;
            // Time left over from the delay counts as play time: a delay of 0.10 and a frame of
            // 0.25 start the tween 0.15 in.
            dt = std::max(0.0, -t.delay);
            t.delay = 0.0;
        }
        if (!t.started) Begin(t, *target);
        t.elapsed += dt;
        // With a duration of 0 the test already holds at elapsed 0, so the division is never
        // reached.
        const float progress = t.elapsed + kTimeSlack >= t.duration
                                   ? 1.0f
                                   : static_cast<float>(t.elapsed / t.duration);
        Apply(t, *target, Evaluate(t.ease, progress));
        // If a setter killed this tween during Apply, Finish finds it dead and does nothing more.
        if (progress >= 1.0f) Finish(index, true);
    }
    --ticking_;
    Compact();
}

void TweenManager::Finish(std::uint32_t index, bool complete) {
    Tween& t = slots_[index];
    if (!t.live) return;
    // Cleared before the callback runs, so a ref to this tween used inside the callback no longer
    // finds it.
    t.live = false;
    --active_;
    if (!complete || !t.onComplete) return;
    // The callback may start tweens (and so move the slots); take it out first.
    std::function<void()> callback = std::move(t.onComplete);
    t.onComplete = nullptr;
    callback();
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t index = order_[i];
        Tween& t = slots_[index];
        if (!t.live || t.target.get() != target) continue;
        ++killed;
        if (complete) {
            // A tween still in its delay has not read its start value; for a path, Apply would
            // find no lengths without this.
            if (!t.started) Begin(t, *t.target.get());
            Apply(t, *t.target.get(), 1.0f);
        }
        Finish(index, complete);
    }
    Compact();
    return killed;
}

void TweenManager::KillAll() {
    for (const std::uint32_t index : order_) {
        // Passing false runs no completion callback, so order_ cannot change under this loop.
        if (slots_[index].live) Finish(index, false);
    }
    Compact();
}

void TweenManager::Compact() {
    if (ticking_ > 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t index = order_[i];
        Tween& t = slots_[index];
        if (t.live) {
            // Survivors slide forward in their existing order, which decides whose write to a
            // shared property comes last.
            order_[kept++] = index;
            continue;
        }
        // A ref made with generation 0 stops matching once the slot moves to 1, even after the
        // slot holds another tween.
        ++t.generation;
        t.target.Reset();
        t.points.clear();
        t.lengths.clear();
        // Dropping the functions also frees whatever they captured, rather than holding it until
        // the slot is reused.
        t.setter = nullptr;
        t.onComplete = nullptr;
        free_.push_back(index);
    }
    order_.resize(kept);
}

TweenManager::Tween* TweenManager::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= slots_.size()) return nullptr;
    Tween& t = slots_[index];
    // Both tests are needed: a finished slot keeps its generation until Compact reaches it.
    return t.live && t.generation == generation ? &t : nullptr;
}

const TweenManager::Tween* TweenManager::Find(std::uint32_t index, std::uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Tween& t = slots_[index];
    return t.live && t.generation == generation ? &t : nullptr;
}

}  // namespace platform
