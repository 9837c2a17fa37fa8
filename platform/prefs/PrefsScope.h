#pragma once

#include "platform/prefs/PrefsInMemory.h"
#include "platform/system/Bound.h"

namespace platform {

// Binds a store to Prefs for as long as it lives, then puts back the store bound before:
// by default a fresh memory store, so that tests never see each other's settings.
class PrefsScope {
public:
    PrefsScope();
    // Binds backend (not owned) instead, e.g. a store that counts its calls.
    explicit PrefsScope(PrefsBackend& backend);
    PrefsScope(const PrefsScope&) = delete;
    PrefsScope& operator=(const PrefsScope&) = delete;

    PrefsBackend& backend() { return *bound_; }

private:
    PrefsInMemory own_;
    PrefsBackend* bound_;
    Binding<PrefsBackend> binding_;
};

}  // namespace platform
