/*
 * Keeps a runtime's game and real clocks and hands out its fixed steps. BeginFrame adds one
 * frame's time to both clocks and to the fixed-step debt, which TakeFixedStep then pays down one
 * step per call until it returns false. The static readers go through the current runtime and fall
 * back to defaults when there is none.
 */
#include "platform/routines/Time.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Runtime.h"

namespace platform {
namespace {

constexpr double kFixedStep = 0.02;
// Summed frame times are not exact; a step this close to owed counts as owed.
constexpr double kFixedSlack = 1e-9;

const Time* CurrentTime() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? &runtime->time() : nullptr;
}

}  // namespace

float Time::time() {
    return static_cast<float>(timeAsDouble());
}

double Time::timeAsDouble() {
    const Time* t = CurrentTime();
    return t ? t->time_ : 0.0;
}

float Time::deltaTime() {
    const Time* t = CurrentTime();
    return t ? t->gameDelta() : 0.0f;
}

float Time::unscaledTime() {
    return static_cast<float>(unscaledTimeAsDouble());
}

double Time::unscaledTimeAsDouble() {
    const Time* t = CurrentTime();
    return t ? t->unscaledTime_ : 0.0;
}

float Time::unscaledDeltaTime() {
    const Time* t = CurrentTime();
    return t ? t->unscaledDelta_ : 0.0f;
}

float Time::timeScale() {
    const Time* t = CurrentTime();
    return t ? t->timeScale_ : 1.0f;
}

void Time::SetTimeScale(float scale) {
    if (Runtime* runtime = Runtime::CurrentOrNull()) runtime->time().SetScale(scale);
}

int Time::frameCount() {
    const Time* t = CurrentTime();
    return t ? t->frame_ : 0;
}

void Time::BeginFrame(double realDelta) {
    // The negated test also turns NaN into 0; once added, a NaN would stay in the sums for good.
    if (!(realDelta > 0.0)) realDelta = 0.0;
    ++frame_;
    unscaledDelta_ = static_cast<float>(realDelta);
    unscaledTime_ += realDelta;
    const double game = std::min(realDelta, kMaxDeltaTime) * timeScale_;
    delta_ = static_cast<float>(game);
    time_ += game;
    fixedOwed_ += game;
    fixedTaken_ = 0;
}

bool Time::TakeFixedStep() {
    if (fixedOwed_ + kFixedSlack < kFixedStep) return false;
    if (fixedTaken_ >= kMaxFixedStepsPerFrame) {
        // At the cap the whole steps still owed are dropped and the fraction kept. A 0.25 s frame
        // at scale 1 owes 12 steps: after 8, about 0.09 s is left and 0.01 s carries over.
        fixedOwed_ = std::fmod(fixedOwed_, kFixedStep);
        return false;
    }
    fixedOwed_ -= kFixedStep;
    ++fixedTaken_;
    return true;
}

}  // namespace platform
