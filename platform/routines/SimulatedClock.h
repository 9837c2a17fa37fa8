#pragma once

#include "platform/routines/Clock.h"

namespace platform {

// Every frame lasts exactly the same real time (1/60 s unless told otherwise), so the same
// script gives the same result on every machine.
class SimulatedClock final : public Clock {
public:
    static constexpr double kDefaultStep = 1.0 / 60.0;

    explicit SimulatedClock(double step = kDefaultStep) : step_(step) {}
    double FrameDelta() override { return step_; }
    double step() const { return step_; }

private:
    double step_;
};

}  // namespace platform
