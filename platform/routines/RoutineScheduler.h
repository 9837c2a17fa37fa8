#pragma once

#include <memory>
#include <vector>

#include "platform/routines/Routine.h"
#include "platform/routines/RoutineState.h"
#include "platform/routines/Wait.h"

namespace platform {

class Component;
class Time;

// The started routines of a runtime and their waits. Stopping a routine destroys its
// frame at once, unless it is the one running (it stopped itself, or deactivated its own
// object): that one ends at its next wait without running further.
class RoutineScheduler {
public:
    // Waits end this much early, against rounding in the summed frame times.
    static constexpr double kTimeSlack = 1e-6;

    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait. 0 when it is empty or ended at once.
    RoutineId Start(Routine routine, Component* owner);
    void Stop(RoutineId id);
    void StopOwnedBy(const Component* owner);
    void StopAll();
    bool IsRunning(RoutineId id) const;
    int count() const;

    // Step 6 and step 8 of the frame.
    void ResumeDue();
    void ResumeEndOfFrame();

    // Called by a routine's wait.
    void Suspend(RoutineState& state, Wait::Kind kind, double seconds);

private:
    void Run(RoutineState& state);
    void End(RoutineState& state);
    void Compact();

    const Time& time_;
    std::vector<std::unique_ptr<RoutineState>> states_;
    RoutineId nextId_ = 1;
    int depth_ = 0;
};

}  // namespace platform
