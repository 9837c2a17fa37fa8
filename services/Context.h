#pragma once

namespace plinkora {

// Values shared by every scene of the process.
class Context {
public:
    // Set once the one-time start-up has run.
    static inline bool isInit = false;
    // True while a power-up item is in use (its rewarded video may be playing).
    static inline bool isUsingItem = false;
    // Seconds: app time at start-up, later the real time an item was last used.
    static inline float timeStartAds = 0.0f;
    static inline int numberReviveMax = 10;
};

}  // namespace plinkora
