/*
 * Keeps one scheduler pointer for the whole process; Bind hands back the old one so a caller can
 * restore it.
 */
#include "platform/net/ReminderScheduler.h"

namespace platform {
namespace {

ReminderScheduler* bound = nullptr;

}  // namespace

ReminderScheduler* ReminderScheduler::Bind(ReminderScheduler* scheduler) {
    ReminderScheduler* before = bound;
    bound = scheduler;
    return before;
}

ReminderScheduler* ReminderScheduler::Bound() {
    return bound;
}

}  // namespace platform
