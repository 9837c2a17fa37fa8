#pragma once

#include <vector>

#include "platform/input/PlatformEvent.h"

namespace platform {

// What a game controller's events mean, as the keys they stand for, so every place that
// plays by keys plays by pad too:
//   d-pad or left stick  the arrows, a cell at a time, repeated while held (kRepeatDelay,
//                        then every kRepeatPeriod); an arrow nobody uses moves the focus ring
//                        that way (FocusUp…), so panels and the home screen go by the pad too;
//   A                    Enter when pressed; unused, it puts the focus ring on a button;
//   B                    Escape when let go (the held piece back, else the back key);
//   shoulders            the previous and next tray piece;  Y  the bomb (B);  X  the hint (H);
//   triggers             the change of tray (C, left) and the single cell (X, right).
// The stick counts past kDeadZone from the centre, along its longer axis, and is let go again
// inside kReleaseZone, so a thumb resting near the edge of the dead zone does not flicker. Each
// pad is followed on its own; an unplugged pad, or Release (the window lost the focus, so the
// let-go may never come), stops everything it held.
class Gamepad {
public:
    static constexpr float kDeadZone = 0.5f;
    static constexpr float kReleaseZone = 0.35f;
    static constexpr double kRepeatDelay = 0.35;
    static constexpr double kRepeatPeriod = 0.1;

    // One key to offer, and the one to offer in its place when nobody used it (None: none).
    struct Press {
        Key key = Key::None;
        Key unused = Key::None;
        bool operator==(const Press&) const = default;
    };

    // A pad event at now (real seconds): the presses it makes, appended to out.
    void Take(const PlatformEvent& event, double now, std::vector<Press>& out);
    // The repeats of held directions that are due by now.
    void Repeat(double now, std::vector<Press>& out);
    void Release();

    // Pads plugged in and not unplugged since.
    int connected() const;

private:
    enum class Way { None, Up, Down, Left, Right };
    struct Pad {
        int id = 0;
        bool plugged = false;
        // The d-pad's buttons held, in the order pressed: the last one steers.
        std::vector<Way> dpad;
        float x = 0.0f;
        float y = 0.0f;
        Way stick = Way::None;
        // What repeats, and when next.
        Way held = Way::None;
        double due = 0.0;
    };

    Pad& PadOf(int id);
    static Press Arrow(Way way);
    // Which way the stick points now, given the way it pointed.
    static Way StickWay(float x, float y, Way was);
    // The way that steers now, and the repeat set for it when it changed.
    void Steer(Pad& pad, double now, std::vector<Press>& out);

    std::vector<Pad> pads_;
};

}  // namespace platform
