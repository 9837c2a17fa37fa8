/*
 * Each constructor gives the accessor and the binding the same store.
 */
#include "platform/prefs/PrefsScope.h"

namespace platform {

PrefsScope::PrefsScope() : bound_(&own_), binding_(&own_) {}

PrefsScope::PrefsScope(PrefsBackend& backend) : bound_(&backend), binding_(&backend) {}

}  // namespace platform
