#pragma once

namespace platform {

// The frame clock as the game reads it: `Time::deltaTime()`, `Time::time()`. The static
// functions read the current runtime (zeros when there is none).
//
// Each frame the runtime's clock reports the real time elapsed. Game time advances by that
// amount (at most kMaxDeltaTime, so a stall does not fling everything) times timeScale;
// real time advances by the full amount. During a fixed step deltaTime is the fixed step.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr double kMaxDeltaTime = 0.25;
    // Fixed steps run per frame at most; any more owed are dropped.
    static constexpr int kMaxFixedStepsPerFrame = 8;

    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float unscaledDeltaTime();
    static float timeScale();
    // Negative scales are taken as 0.
    static void SetTimeScale(float scale);
    static int frameCount();
    static float fixedDeltaTime() { return kFixedDeltaTime; }

    // The runtime's own clock state.
    void BeginFrame(double realDelta);
    // Fixed steps owed since the last frame; each call to TakeFixedStep consumes one.
    bool TakeFixedStep();
    void SetInFixedStep(bool inFixed) { inFixedStep_ = inFixed; }

    double gameTime() const { return time_; }
    double realTime() const { return unscaledTime_; }
    float gameDelta() const { return inFixedStep_ ? kFixedDeltaTime : delta_; }
    float realDelta() const { return unscaledDelta_; }
    float scale() const { return timeScale_; }
    void SetScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }
    int frame() const { return frame_; }

private:
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float delta_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    float timeScale_ = 1.0f;
    int frame_ = 0;
    double fixedOwed_ = 0.0;
    int fixedTaken_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace platform
