#include "platform/input/Gamepad.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

using Type = PlatformEvent::Type;
using Press = Gamepad::Press;
using Presses = std::vector<Press>;

// One step of a pad's life: an event at a time (or, with no event, the repeats due then).
struct Step {
    double at = 0.0;
    std::optional<PlatformEvent> event;
    Presses expected;
};

PlatformEvent Down(PadButton button, int pad = 0) {
    return PlatformEvent::Pad(Type::PadDown, pad, button);
}
PlatformEvent Up(PadButton button, int pad = 0) {
    return PlatformEvent::Pad(Type::PadUp, pad, button);
}
PlatformEvent X(float value, int pad = 0) {
    return PlatformEvent::Stick(pad, PadAxis::LeftX, value);
}
PlatformEvent Y(float value, int pad = 0) {
    return PlatformEvent::Stick(pad, PadAxis::LeftY, value);
}

const Press kUp{Key::Up, Key::FocusUp};
const Press kDown{Key::Down, Key::FocusDown};
const Press kLeft{Key::Left, Key::FocusLeft};
const Press kRight{Key::Right, Key::FocusRight};

std::string Name(const Presses& presses) {
    std::string out;
    for (const Press& p : presses)
        out += std::to_string(static_cast<int>(p.key)) + "/" +
               std::to_string(static_cast<int>(p.unused)) + " ";
    return out;
}

void Play(Gamepad& pad, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        Presses got;
        if (step.event) pad.Take(*step.event, step.at, got);
        pad.Repeat(step.at, got);
        EXPECT_EQ(got, step.expected) << "step " << i << " at " << step.at << ": " << Name(got);
    }
}

TEST(Gamepad, EachButtonStandsForItsKey) {
    struct Case {
        PadButton button;
        Presses onDown;
        Presses onUp;
    };
    const Case cases[] = {
        {PadButton::A, {{Key::Enter, Key::FocusShow}}, {}},
        // The back key counts when let go, as Escape does.
        {PadButton::B, {}, {{Key::Escape}}},
        {PadButton::X, {{Key::H}}, {}},
        {PadButton::Y, {{Key::B}}, {}},
        {PadButton::LeftShoulder, {{Key::PiecePrevious}}, {}},
        {PadButton::RightShoulder, {{Key::PieceNext}}, {}},
        {PadButton::LeftTrigger, {{Key::C}}, {}},
        {PadButton::RightTrigger, {{Key::X}}, {}},
        {PadButton::DpadUp, {kUp}, {}},
        {PadButton::DpadDown, {kDown}, {}},
        {PadButton::DpadLeft, {kLeft}, {}},
        {PadButton::DpadRight, {kRight}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        Gamepad pad;
        // Held well past the repeat delay: only the directions repeat, checked below.
        Play(pad, {{1.0, Down(c.button), c.onDown}, {1.1, Up(c.button), c.onUp}});
    }
}

TEST(Gamepad, AHeldDirectionRepeatsAfterADelayAndTheLastPressedSteers) {
    Gamepad pad;
    const double d = Gamepad::kRepeatDelay;
    const double p = Gamepad::kRepeatPeriod;
    Play(pad, {
                  {0.0, Down(PadButton::DpadRight), {kRight}},
                  {d - 0.01, {}, {}},
                  {d, {}, {kRight}},
                  {d + p - 0.01, {}, {}},
                  {d + p, {}, {kRight}},
                  // A slow frame brings one repeat, not those it missed.
                  {d + 5 * p, {}, {kRight}},
                  {d + 5 * p + 0.01, {}, {}},
                  // Down pressed while right is held takes over, with a delay of its own.
                  {1.0, Down(PadButton::DpadDown), {kDown}},
                  {1.0 + d - 0.01, {}, {}},
                  {1.0 + d, {}, {kDown}},
                  // Letting go of down gives right back, at once.
                  {1.5, Up(PadButton::DpadDown), {kRight}},
                  {1.5 + d, {}, {kRight}},
                  {2.0, Up(PadButton::DpadRight), {}},
                  {5.0, {}, {}},
              });
}

TEST(Gamepad, TheStickCountsPastItsDeadZoneAlongItsLongerAxis) {
    Gamepad pad;
    const double d = Gamepad::kRepeatDelay;
    Play(pad, {
                  // A resting thumb inside the dead zone does nothing.
                  {0.0, X(Gamepad::kDeadZone - 0.05f), {}},
                  {1.0, {}, {}},
                  {1.1, X(Gamepad::kDeadZone + 0.05f), {kRight}},
                  // Back a little, between the two zones, it still holds and repeats.
                  {1.2, X(Gamepad::kReleaseZone + 0.05f), {}},
                  {1.1 + d, {}, {kRight}},
                  {1.6, X(Gamepad::kReleaseZone - 0.05f), {}},
                  {3.0, {}, {}},
                  // Up is negative, as the pads report it.
                  {3.1, Y(-0.9f), {kUp}},
                  // Rolling towards the diagonal keeps the way it points...
                  {3.2, X(-0.88f), {}},
                  // ...and past it, the longer axis wins.
                  {3.3, Y(-0.3f), {kLeft}},
                  {3.4, X(0.0f), {}},
                  {3.5, Y(0.95f), {kDown}},
                  // The d-pad steers over the stick while it is held.
                  {3.6, Down(PadButton::DpadLeft), {kLeft}},
                  {3.7, Up(PadButton::DpadLeft), {kDown}},
              });
}

TEST(Gamepad, AnUnpluggedPadOrAReleaseStopsWhatItHeldAndPadsAreFollowedApart) {
    Gamepad pad;
    const double d = Gamepad::kRepeatDelay;
    Presses ignored;
    pad.Take(PlatformEvent::Pad(Type::PadAdded, 7), 0.0, ignored);
    pad.Take(PlatformEvent::Pad(Type::PadAdded, 9), 0.0, ignored);
    EXPECT_EQ(pad.connected(), 2);
    Play(pad, {
                  {0.1, X(1.0f, 7), {kRight}},
                  {0.2, Down(PadButton::DpadUp, 9), {kUp}},
                  // Each pad's own direction, each its own repeat.
                  {0.1 + d, {}, {kRight}},
                  // Pad 7 goes while its stick is held: its let-go never comes.
                  {0.5, PlatformEvent::Pad(Type::PadRemoved, 7), {}},
                  {0.2 + d, {}, {kUp}},
                  {5.0, {}, {kUp}},
              });
    EXPECT_EQ(pad.connected(), 1);
    // The window lost the focus: the d-pad's let-go will not come either.
    pad.Release();
    Play(pad, {{6.0, {}, {}},
               {7.0, {}, {}},
               // The button still held comes in again once pressed anew.
               {7.5, Down(PadButton::DpadUp, 9), {kUp}},
               {7.6, Up(PadButton::DpadUp, 9), {}}});
    // A pad never announced (a script's) plays, but is not counted as plugged in.
    Play(pad, {{8.0, Down(PadButton::A, 3), {{Key::Enter, Key::FocusShow}}}});
    EXPECT_EQ(pad.connected(), 1);
}

}  // namespace
}  // namespace platform
