/*
 * Turns each call into a Spec and hands it to the current runtime's TweenManager. The public
 * functions choose the kind and unwrap the target; the local helpers store the end value in the
 * field that kind reads. A null target passes through and yields an empty ref.
 */
#include "platform/motion/Tweens.h"

#include <utility>

#include "platform/scene/Runtime.h"

namespace platform {
namespace {

using Kind = TweenManager::Kind;

// Sets the three common fields last, so callers fill in only what is special to their kind.
TweenRef Start(Kind kind, Object* target, float duration, TweenManager::Spec spec) {
    spec.kind = kind;
    spec.target = target;
    spec.duration = duration;
    return Runtime::Current().tweens().Start(std::move(spec));
}

TweenRef StartTo(Kind kind, Object* target, Vec3 to, float duration) {
    TweenManager::Spec spec;
    spec.to = to;
    return Start(kind, target, duration, std::move(spec));
}

// The manager copies this value into the x of the end vector for the kinds that use it.
TweenRef StartValue(Kind kind, Object* target, float value, float duration) {
    TweenManager::Spec spec;
    spec.value = value;
    return Start(kind, target, duration, std::move(spec));
}

TweenRef StartColor(Kind kind, Object* target, Color to, float duration) {
    TweenManager::Spec spec;
    spec.color = to;
    return Start(kind, target, duration, std::move(spec));
}

}  // namespace

TweenRef DoMove(TweenTarget<GameObject> target, Vec3 to, float duration) {
    return StartTo(Kind::Move, target.object, to, duration);
}

TweenRef DoLocalMove(TweenTarget<GameObject> target, Vec3 to, float duration) {
    return StartTo(Kind::LocalMove, target.object, to, duration);
}

TweenRef DoMoveY(TweenTarget<GameObject> target, float y, float duration) {
    return StartValue(Kind::MoveY, target.object, y, duration);
}

TweenRef DoLocalMoveY(TweenTarget<GameObject> target, float y, float duration) {
    return StartValue(Kind::LocalMoveY, target.object, y, duration);
}

TweenRef DoScale(TweenTarget<GameObject> target, float to, float duration) {
    // Uniform means all three axes, z included.
    return StartTo(Kind::Scale, target.object, {to, to, to}, duration);
}

TweenRef DoScale(TweenTarget<GameObject> target, Vec3 to, float duration) {
    return StartTo(Kind::Scale, target.object, to, duration);
}

TweenRef DoRotate(TweenTarget<GameObject> target, float z, float duration) {
    return StartValue(Kind::Rotate, target.object, z, duration);
}

TweenRef DoRotate(TweenTarget<GameObject> target, Vec3 euler, float duration) {
    // Only z is used; the x and y angles are dropped.
    return StartValue(Kind::Rotate, target.object, euler.z, duration);
}

TweenRef DoColor(TweenTarget<Graphic> target, Color to, float duration) {
    return StartColor(Kind::Color, target.object, to, duration);
}

TweenRef DoBlendableColor(TweenTarget<Graphic> target, Color to, float duration) {
    // The change is fixed by this call, delay or not: the manager reads the current colour at once
    // instead of at the first tick.
    return StartColor(Kind::BlendableColor, target.object, to, duration);
}

TweenRef DoFill(TweenTarget<Image> target, float to, float duration) {
    return StartValue(Kind::Fill, target.object, to, duration);
}

TweenRef DoPath(TweenTarget<GameObject> target, std::vector<Vec3> points, float duration,
                PathSpace space) {
    TweenManager::Spec spec;
    // The points should not include the object's own position, which is put in front when the
    // tween begins.
    spec.points = std::move(points);
    return Start(space == PathSpace::World ? Kind::Path : Kind::LocalPath, target.object, duration,
                 std::move(spec));
}

// The owner only bounds the tween's life and lets DoKill find it; the value goes to the setter
// alone.
TweenRef DoFloat(TweenTarget<Object> owner, float from, float to, float duration,
                 std::function<void(float)> setter) {
    TweenManager::Spec spec;
    spec.from = from;
    spec.value = to;
    spec.setter = std::move(setter);
    return Start(Kind::Float, owner.object, duration, std::move(spec));
}

int DoKill(TweenTarget<Object> target, bool complete) {
    // Matches the exact object the tween was started on, so killing by a GameObject leaves colour
    // and fill tweens on its graphics running.
    return Runtime::Current().tweens().KillTarget(target.object, complete);
}

}  // namespace platform
