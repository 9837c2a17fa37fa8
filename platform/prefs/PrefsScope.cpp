#include "platform/prefs/PrefsScope.h"

#include "platform/prefs/Prefs.h"

namespace platform {

PrefsScope::PrefsScope() : bound_(&own_), previous_(Prefs::Bind(&own_)) {}

PrefsScope::PrefsScope(PrefsBackend& backend)
    : bound_(&backend), previous_(Prefs::Bind(&backend)) {}

PrefsScope::~PrefsScope() {
    Prefs::Bind(previous_);
}

}  // namespace platform
