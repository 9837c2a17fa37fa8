#pragma once

namespace plinkora {

// The app's one-time start-up (the context's Init, then the settings), which the loading
// scene's start runs once per process. The app binds it as platform::Bound<AppStartUp>;
// with none bound nothing runs.
class AppStartUp {
public:
    virtual ~AppStartUp() = default;
    virtual void Run() = 0;
};

}  // namespace plinkora
