#pragma once

#include <string_view>
#include <vector>

#include "platform/input/PlatformEvent.h"

namespace platform {

class Renderer;

// The page's events as the app's events, as the desktop's window gives them: one pointer
// (the mouse's left button, or the first finger: a second finger on the glass is ignored
// until the first lifts) as pointer down, move and up in canvas units; a pointer the browser
// takes over (a system gesture) as FocusLost, which ends a drag and sends the piece back;
// the game's keys as KeyPress when pressed or repeated, Escape when released (the back key
// unless a component uses it), never with Ctrl, Alt or Meta, which stay the browser's;
// the page hidden as AppPause and shown as AppResume, each only when the state changes; the
// window losing focus as FocusLost. Consecutive moves within one poll merge into the last.
class WebEventSource final : public EventSource {
public:
    enum class Phase { Down, Move, Up, Cancel };

    // Pointer positions are converted through the renderer's letterbox as they arrive.
    explicit WebEventSource(const Renderer& renderer) : renderer_(renderer) {}
    void Poll(std::vector<PlatformEvent>& out) override;

    // From the page's listeners: positions in canvas pixels from the element's top-left.
    void Pointer(Phase phase, int pointerId, Vec2 pixels);
    // True when the key is one of the game's, so the page keeps the browser from acting on it
    // (Tab moving the focus, Space or the arrows scrolling).
    bool KeyEvent(bool down, std::string_view key, std::string_view code, bool shift, bool ctrl,
                  bool alt, bool meta);
    void Visibility(bool hidden);
    void FocusLost();

    // The game's key for a KeyboardEvent's key and code, None for any other.
    static Key GameKey(std::string_view key, std::string_view code, bool shift);
    bool paused() const { return paused_; }

private:
    void Emit(PlatformEvent event);

    const Renderer& renderer_;
    std::vector<PlatformEvent> queued_;
    int activePointer_ = -1;
    bool paused_ = false;
};

}  // namespace platform
