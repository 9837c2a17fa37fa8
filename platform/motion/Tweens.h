#pragma once

#include <functional>
#include <vector>

#include "platform/motion/TweenRef.h"
#include "platform/motion/TweenTarget.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Math.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Image.h"

namespace platform {

// The tween library on the current runtime's TweenManager (rules there). Every tween
// eases with OutQuad unless told otherwise and runs in game time unless SetUnscaledTime.

// Position: world, local, and the vertical part alone (world or local).
TweenRef DoMove(TweenTarget<GameObject> target, Vec3 to, float duration);
TweenRef DoLocalMove(TweenTarget<GameObject> target, Vec3 to, float duration);
TweenRef DoMoveY(TweenTarget<GameObject> target, float y, float duration);
TweenRef DoLocalMoveY(TweenTarget<GameObject> target, float y, float duration);
// Local scale, uniform or per axis.
TweenRef DoScale(TweenTarget<GameObject> target, float to, float duration);
TweenRef DoScale(TweenTarget<GameObject> target, Vec3 to, float duration);
// Local rotation about z, in degrees, turning the shorter way round; ends at exactly `z`.
TweenRef DoRotate(TweenTarget<GameObject> target, float z, float duration);
TweenRef DoRotate(TweenTarget<GameObject> target, Vec3 euler, float duration);
// The colour of an Image or a Text, from its current colour. The blendable form adds its
// change to whatever other colour tweens do to the same target.
TweenRef DoColor(TweenTarget<Graphic> target, Color to, float duration);
TweenRef DoBlendableColor(TweenTarget<Graphic> target, Color to, float duration);
// An Image's fill amount.
TweenRef DoFill(TweenTarget<Image> target, float to, float duration);
// Along straight segments from where the object is through the points, at an even speed
// (the easing applies to the whole path); world or local positions.
enum class PathSpace { World, Local };
TweenRef DoPath(TweenTarget<GameObject> target, std::vector<Vec3> points, float duration,
                PathSpace space = PathSpace::World);
// Any value: setter(value) each tick from `from` to `to`; killed with owner.
TweenRef DoFloat(TweenTarget<Object> owner, float from, float to, float duration,
                 std::function<void(float)> setter);
// Kills every tween on the target (an object, or a graphic for colour and fill tweens).
int DoKill(TweenTarget<Object> target, bool complete = false);

}  // namespace platform
