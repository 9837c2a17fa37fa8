#pragma once

#include <string>

#include "platform/routines/Routine.h"

namespace plinkora {

// The app's side of the remote configuration: at every start it fetches, activates, and
// applies the one remote value the app uses, "ShowOpenAds", to the persisted ShowOpenAds.
class RemoteConfigController {
public:
    // Starts the fetch routine and returns at once.
    static void FetchData();
    // The active configuration's value when it has the key (and, for GetIntValue, the value
    // reads as a whole number), else the default.
    static int GetIntValue(const std::string& key, int defaultValue);
    static std::string GetStringValue(const std::string& key, const std::string& defaultValue);
    static float GetFloatValue(const std::string& key, float defaultValue);

private:
    static platform::Routine FetchRoutine();
    static void FetchCompleted();
};

}  // namespace plinkora
