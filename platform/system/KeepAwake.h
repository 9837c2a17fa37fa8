#pragma once

namespace platform {

// A hold on the screen: while one lives, the player is watching something move (a line
// clearing, the game ending, a piece held by keys) and the window keeps the screensaver
// off. Routines hold one as a local, so a stopped routine lets go as an ended one does;
// a copy is a hold of its own.
class KeepAwake {
public:
    KeepAwake() { ++holds_; }
    KeepAwake(const KeepAwake&) { ++holds_; }
    KeepAwake& operator=(const KeepAwake&) = default;
    ~KeepAwake() { --holds_; }

    // Whether any hold lives.
    static bool Held() { return holds_ > 0; }

private:
    // Holds are taken and let go on the main thread only.
    static inline int holds_ = 0;
};

}  // namespace platform
