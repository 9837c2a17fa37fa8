#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/motion/Ease.h"
#include "platform/motion/TweenRef.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Math.h"

namespace platform {

class Object;

// Every running tween of a runtime, advanced once per frame (step 7) by the frame's game
// time, or real time for tweens that ask for it. Start them with the Do… functions of
// Tweens.h. Rules:
//   - A tween reads its start value from its target at its first tick (in the frame it was
//     started, when started before step 7), and every tick advances it by that frame's
//     time, so a d-second tween started in frame F has ended before a d-second wait started
//     in frame F is over. A blendable colour tween fixes its change (end − current colour)
//     when it is started, so tweens started together add up exactly.
//   - A tween names its target by handle: once the target is destroyed, the tween is
//     dropped without touching it (no OnComplete). Tweens keep running on inactive objects.
//   - Several tweens on the same property all run, in the order they were started, so the
//     one started last wins each frame; blendable colour tweens instead add their changes.
//   - Tweens started from inside the tick (an OnComplete) first tick in the next frame.
class TweenManager {
public:
    // A tween this close to its end counts as ended, against rounding in summed frame times.
    static constexpr double kTimeSlack = 1e-6;

    enum class Kind {
        Move,
        LocalMove,
        MoveY,
        LocalMoveY,
        Scale,
        Rotate,
        Color,
        BlendableColor,
        Fill,
        Path,
        LocalPath,
        Float,
    };

    // What to start: the target and the end value the kind uses.
    struct Spec {
        Kind kind = Kind::Move;
        Object* target = nullptr;
        float duration = 0.0f;
        Vec3 to;
        Color color;
        float from = 0.0f;
        float value = 0.0f;
        std::vector<Vec3> points;
        std::function<void(float)> setter;
    };

    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // An empty ref when the target is null or dead.
    TweenRef Start(Spec spec);
    void Tick(float gameDelta, float realDelta);
    // Kills every tween on that target; returns how many.
    int KillTarget(const Object* target, bool complete = false);
    void KillAll();
    int activeCount() const { return active_; }

private:
    friend class TweenRef;

    struct Tween {
        std::uint32_t generation = 0;
        bool live = false;
        bool started = false;
        bool unscaled = false;
        Kind kind = Kind::Move;
        Ease ease = Ease::OutQuad;
        Handle<Object> target;
        double duration = 0.0;
        double elapsed = 0.0;
        double delay = 0.0;
        Vec3 from;
        Vec3 to;
        Color colorFrom;
        Color colorTo;
        Color colorApplied;
        float turn = 0.0f;
        std::vector<Vec3> points;
        std::vector<float> lengths;
        std::function<void(float)> setter;
        std::function<void()> onComplete;
    };

    Tween* Find(std::uint32_t index, std::uint32_t generation);
    const Tween* Find(std::uint32_t index, std::uint32_t generation) const;
    void Begin(Tween& tween, Object& target);
    void Apply(Tween& tween, Object& target, float eased);
    void Finish(std::uint32_t index, bool complete);
    void Compact();

    // A deque keeps every tween in place while callbacks start new ones.
    std::deque<Tween> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> order_;
    int active_ = 0;
    int ticking_ = 0;
};

}  // namespace platform
