/*
 * Turns the events of game controllers into key presses and repeats held directions by the clock.
 * The d-pad and the stick feed one steering step, which presses an arrow when the direction
 * changes and sets the time of its first repeat. Later repeats come from calls to Repeat, which
 * must use the same clock as Take.
 */
#include "platform/input/Gamepad.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

using Type = PlatformEvent::Type;

}  // namespace

// The reference points into pads_, so it holds only until a pad is added or erased. A pad heard of
// without PadAdded is made as well, but connected() does not count it.
Gamepad::Pad& Gamepad::PadOf(int id) {
    for (Pad& pad : pads_) {
        if (pad.id == id) return pad;
    }
    Pad pad;
    pad.id = id;
    pads_.push_back(pad);
    return pads_.back();
}

Gamepad::Press Gamepad::Arrow(Way way) {
    switch (way) {
        case Way::Up:
            return {Key::Up, Key::FocusUp};
        case Way::Down:
            return {Key::Down, Key::FocusDown};
        case Way::Left:
            return {Key::Left, Key::FocusLeft};
        case Way::Right:
            return {Key::Right, Key::FocusRight};
        case Way::None:
            break;
    }
    return {};
}

Gamepad::Way Gamepad::StickWay(float x, float y, Way was) {
    const float reach = std::max(std::abs(x), std::abs(y));
    // At a reach of 0.4 a stick at rest stays at rest, while one that already points somewhere
    // goes on doing so until it drops below 0.35.
    if (reach < kReleaseZone || (was == Way::None && reach < kDeadZone)) return Way::None;
    // Near the diagonal the way it already points wins, so a thumb rolling round the rim
    // does not flick between two arrows.
    const Way across = x < 0 ? Way::Left : Way::Right;
    const Way along = y < 0 ? Way::Up : Way::Down;
    const bool diagonal = std::abs(std::abs(x) - std::abs(y)) < 0.1f * reach;
    // With x at 0.70 and y at 0.72 the gap of 0.02 is under a tenth of the reach, so a stick that
    // pointed right stays right; from rest it would point down.
    if (diagonal && (was == across || was == along)) return was;
    return std::abs(x) > std::abs(y) ? across : along;
}

void Gamepad::Steer(Pad& pad, double now, std::vector<Press>& out) {
    // The d-pad goes before the stick. Letting go of its last button hands over to the one held
    // before it, which then presses anew.
    const Way way = pad.dpad.empty() ? pad.stick : pad.dpad.back();
    // An unchanged way leaves due alone, so a trembling stick neither presses again nor puts off
    // its repeat.
    if (way == pad.held) return;
    pad.held = way;
    if (way == Way::None) return;
    out.push_back(Arrow(way));
    pad.due = now + kRepeatDelay;
}

void Gamepad::Take(const PlatformEvent& event, double now, std::vector<Press>& out) {
    // Handled ahead of PadOf, which would make an unknown pad just to remove it.
    if (event.type == Type::PadRemoved) {
        std::erase_if(pads_, [&](const Pad& pad) { return pad.id == event.pad; });
        return;
    }
    Pad& pad = PadOf(event.pad);
    switch (event.type) {
        case Type::PadAdded:
            pad.plugged = true;
            return;
        case Type::PadStick:
            (event.axis == PadAxis::LeftX ? pad.x : pad.y) = event.value;
            pad.stick = StickWay(pad.x, pad.y, pad.stick);
            Steer(pad, now, out);
            return;
        case Type::PadDown:
        case Type::PadUp:
            break;
        default:
            return;
    }
    const bool down = event.type == Type::PadDown;
    const Way way = event.button == PadButton::DpadUp      ? Way::Up
                    : event.button == PadButton::DpadDown  ? Way::Down
                    : event.button == PadButton::DpadLeft  ? Way::Left
                    : event.button == PadButton::DpadRight ? Way::Right
                                                           : Way::None;
    if (way != Way::None) {
        // Erasing first keeps a button from being listed twice and puts a new press at the end,
        // where it steers.
        std::erase(pad.dpad, way);
        if (down) pad.dpad.push_back(way);
        Steer(pad, now, out);
        return;
    }
    // Escape counts when let go, as the keyboard's does; the others when pressed.
    if (event.button == PadButton::B) {
        if (!down) out.push_back({Key::Escape});
        return;
    }
    if (!down) return;
    switch (event.button) {
        case PadButton::A:
            out.push_back({Key::Enter, Key::FocusShow});
            break;
        case PadButton::X:
            out.push_back({Key::H});
            break;
        case PadButton::Y:
            out.push_back({Key::B});
            break;
        case PadButton::LeftShoulder:
            out.push_back({Key::PiecePrevious});
            break;
        case PadButton::RightShoulder:
            out.push_back({Key::PieceNext});
            break;
        case PadButton::LeftTrigger:
            out.push_back({Key::C});
            break;
        case PadButton::RightTrigger:
            out.push_back({Key::X});
            break;
        default:
            break;
    }
}

void Gamepad::Repeat(double now, std::vector<Press>& out) {
    for (Pad& pad : pads_) {
        if (pad.held == Way::None || now < pad.due) continue;
        out.push_back(Arrow(pad.held));
        // A slow frame gives one repeat, not a burst of those it missed.
        pad.due += kRepeatPeriod;
        // A repeat due at 1.35 and given at 1.36 puts the next at 1.45, so small delays do not add
        // up; given only at 1.60, it puts the next at 1.70.
        if (pad.due <= now) pad.due = now + kRepeatPeriod;
    }
}

void Gamepad::Release() {
    // The pads stay listed and plugged in; due needs no reset, since nothing repeats while held is
    // None.
    for (Pad& pad : pads_) {
        pad.dpad.clear();
        pad.x = 0.0f;
        pad.y = 0.0f;
        pad.stick = Way::None;
        pad.held = Way::None;
    }
}

int Gamepad::connected() const {
    return static_cast<int>(
        std::count_if(pads_.begin(), pads_.end(), [](const Pad& pad) { return pad.plugged; }));
}

}  // namespace platform
