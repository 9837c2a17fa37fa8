/*
 * Collects the page's pointer, key, visibility and focus callbacks in one queue, in order of
 * arrival, until Poll hands them over. Pointer calls are filtered down to a single active pointer
 * and go through Emit, which merges moves; the other events are queued directly.
 */
#include "platform/web/WebEventSource.h"

#include "platform/scene/Renderer.h"

namespace platform {

Key WebEventSource::GameKey(std::string_view key, std::string_view code, bool shift) {
    // The numpad is matched by code before the arrows are tested, so with Num Lock off Numpad2,
    // whose key is then "ArrowDown", still gives Digit2.
    if (key == "1" || code == "Numpad1") return Key::Digit1;
    if (key == "2" || code == "Numpad2") return Key::Digit2;
    if (key == "3" || code == "Numpad3") return Key::Digit3;
    if (key == "Tab") return shift ? Key::ShiftTab : Key::Tab;
    if (key == "ArrowLeft") return Key::Left;
    if (key == "ArrowRight") return Key::Right;
    if (key == "ArrowUp") return Key::Up;
    if (key == "ArrowDown") return Key::Down;
    if (key == "Enter") return Key::Enter;
    if (key == " ") return Key::Space;
    if (key == "Escape") return Key::Escape;
    if (key == "b" || key == "B") return Key::B;
    if (key == "c" || key == "C") return Key::C;
    if (key == "x" || key == "X") return Key::X;
    if (key == "h" || key == "H") return Key::H;
    return Key::None;
}

void WebEventSource::Emit(PlatformEvent event) {
    // Only the newest entry is looked at, so a move never crosses another event: move, move, down,
    // move becomes move, down, move, and the press keeps its place.
    if (event.type == PlatformEvent::Type::PointerMove && !queued_.empty() &&
        queued_.back().type == PlatformEvent::Type::PointerMove) {
        queued_.back().position = event.position;
        return;
    }
    queued_.push_back(event);
}

void WebEventSource::Pointer(Phase phase, int pointerId, Vec2 pixels) {
    using Type = PlatformEvent::Type;
    const Vec2 at = renderer_.WindowToCanvas(pixels);
    switch (phase) {
        case Phase::Down:
            if (activePointer_ >= 0) return;  // a second finger
            activePointer_ = pointerId;
            Emit({Type::PointerDown, at});
            return;
        case Phase::Move:
            // A mouse moves without a press too; fingers only while down.
            if (activePointer_ >= 0 && pointerId != activePointer_) return;
            Emit({Type::PointerMove, at});
            return;
        case Phase::Up:
            if (pointerId != activePointer_) return;
            activePointer_ = -1;
            Emit({Type::PointerUp, at});
            return;
        case Phase::Cancel:
            if (pointerId != activePointer_) return;
            // The press ends here, so a later Up from the same pointer no longer matches and is
            // dropped.
            activePointer_ = -1;
            Emit({Type::FocusLost, at});
            return;
    }
}

bool WebEventSource::KeyEvent(bool down, std::string_view key, std::string_view code, bool shift,
                              bool ctrl, bool alt, bool meta) {
    if (ctrl || alt || meta) return false;
    const Key game = GameKey(key, code, shift);
    if (game == Key::None) return false;
    // Escape acts when released, as on the desktop; every other key when pressed or repeated.
    const bool acts = game == Key::Escape ? !down : down;
    if (acts) queued_.push_back({PlatformEvent::Type::KeyPress, {}, game});
    // True even when nothing was queued, so the page also holds back the browser on Escape's press
    // and on other keys' releases.
    return true;
}

void WebEventSource::Visibility(bool hidden) {
    // paused_ starts false, so a first report that the page is visible queues nothing.
    if (hidden == paused_) return;
    paused_ = hidden;
    queued_.push_back(
        {hidden ? PlatformEvent::Type::AppPause : PlatformEvent::Type::AppResume, {}, Key::None});
}

void WebEventSource::FocusLost() {
    queued_.push_back({PlatformEvent::Type::FocusLost, {}, Key::None});
}

void WebEventSource::Poll(std::vector<PlatformEvent>& out) {
    // Appends to out and leaves what it already holds; clearing the queue afterwards delivers each
    // event once.
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

}  // namespace platform
