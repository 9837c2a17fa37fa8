/*
 * Runs started routines and resumes each when its wait is over. Start runs a routine up to its
 * first wait, Suspend records what it waits for, and ResumeDue and ResumeEndOfFrame pick those
 * whose turn has come. Ending is done in two steps: End destroys the coroutine but leaves its
 * record marked finished, and Compact removes such records once no routine is running.
 */
#include "platform/routines/RoutineScheduler.h"

#include <algorithm>
#include <utility>

#include "platform/routines/Time.h"
#include "platform/scene/Component.h"

namespace platform {

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineId RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.valid() || routine.handle_.done()) return 0;
    auto owned = std::make_unique<RoutineState>();
    RoutineState& state = *owned;
    state.root = std::move(routine);
    state.leaf = state.root.handle_;
    state.scheduler = this;
    state.owner = owner;
    state.id = nextId_++;
    // Counts as having run in this frame, so ResumeDue leaves it alone until a later one.
    state.suspendFrame = time_.frame();
    state.root.handle_.promise().state = &state;
    if (owner) ++owner->routines_;
    states_.push_back(std::move(owned));
    Run(state);
    // 0 when the routine ended or was stopped before its first wait, since there is nothing left
    // to stop.
    return state.finished || state.cancelled ? 0 : state.id;
}

void RoutineScheduler::Run(RoutineState& state) {
    ++depth_;
    state.running = true;
    state.leaf.resume();
    state.running = false;
    --depth_;
    if (state.finished || state.cancelled) End(state);
}

void RoutineScheduler::End(RoutineState& state) {
    // Clearing the owner makes its count drop once per routine; StopOwnedBy relies on a zero count
    // to return early.
    if (state.owner) {
        --state.owner->routines_;
        state.owner = nullptr;
    }
    state.finished = true;
    // Destroying the frame runs its locals' destructors; keep the record until then.
    Routine frame = std::move(state.root);
    state.leaf = {};
}

void RoutineScheduler::Stop(RoutineId id) {
    if (id == 0) return;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        RoutineState& state = *states_[i];
        if (state.id != id || state.finished) continue;
        state.cancelled = true;
        // A coroutine may not be destroyed while it executes, so one that stops itself is only
        // marked, and Run ends it when it next suspends.
        if (!state.running) End(state);
        return;
    }
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    if (!owner || owner->routines_ == 0) return;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        RoutineState& state = *states_[i];
        if (state.owner != owner || state.finished) continue;
        state.cancelled = true;
        if (!state.running) End(state);
    }
}

void RoutineScheduler::StopAll() {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        RoutineState& state = *states_[i];
        if (state.finished) continue;
        state.cancelled = true;
        if (!state.running) End(state);
    }
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (const auto& state : states_) {
        if (state->id == id) return !state->finished && !state->cancelled;
    }
    return false;
}

int RoutineScheduler::count() const {
    int live = 0;
    for (const auto& state : states_)
        live += !state->finished && !state->cancelled;
    return live;
}

void RoutineScheduler::Suspend(RoutineState& state, Wait::Kind kind, double seconds) {
    state.kind = kind;
    state.suspendFrame = time_.frame();
    if (kind == Wait::Kind::GameSeconds) state.deadline = time_.gameTime() + seconds;
    if (kind == Wait::Kind::RealSeconds) state.deadline = time_.realTime() + seconds;
}

void RoutineScheduler::ResumeDue() {
    const int frame = time_.frame();
    // Fixed before the loop, so routines started during this pass are not visited by it. They have
    // already run up to their first wait.
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& state = *states_[i];
        if (state.finished || state.cancelled || state.running) continue;
        // A wait begun in frame 10 is looked at in frame 11 at the earliest, even one of zero
        // seconds.
        if (state.suspendFrame >= frame) continue;
        bool due = false;
        switch (state.kind) {
            case Wait::Kind::NextFrame:
                due = true;
                break;
            case Wait::Kind::GameSeconds:
                // Met up to kTimeSlack early, so that rounding in the summed clock does not cost
                // another frame. A wait of 0.5 begun at 2.0 has its deadline at 2.5.
                due = time_.gameTime() + kTimeSlack >= state.deadline;
                break;
            case Wait::Kind::RealSeconds:
                due = time_.realTime() + kTimeSlack >= state.deadline;
                break;
            case Wait::Kind::EndOfFrame:
                break;
        }
        if (due) Run(state);
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& state = *states_[i];
        if (state.finished || state.cancelled || state.running) continue;
        // Each record is visited once, so a routine that waits for the end of the frame again
        // resumes in the next call.
        if (state.kind == Wait::Kind::EndOfFrame) Run(state);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    // Erasing while a routine runs would shift the indexes of a loop further up the stack and
    // could free a record still in use.
    if (depth_ > 0) return;
    std::erase_if(states_, [](const std::unique_ptr<RoutineState>& s) { return s->finished; });
}

}  // namespace platform
