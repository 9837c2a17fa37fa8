/*
 * Drains SDL's event queue on each Poll and appends the app's own events to the caller's vector.
 * An event is offered to the gamepads first; what they take goes no further, and the rest is
 * sorted by type here. Changes to layout, fullscreen and redrawing go straight to the renderer as
 * they are met, so the order of the queue matters. The paused state lasts from poll to poll, while
 * move merging and the quit flag start afresh in each.
 */
#include "platform/sdl/SdlEventSource.h"

#include <SDL.h>

#include "platform/sdl/SdlRenderer.h"

namespace platform {

namespace {

// Goes by the key's symbol, so the keyboard layout decides which key is meant. Escape and the
// Android back key are absent because Poll handles them on release; pressing them gives None and
// no event.
Key GameKey(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_1:
        case SDLK_KP_1:
            return Key::Digit1;
        case SDLK_2:
        case SDLK_KP_2:
            return Key::Digit2;
        case SDLK_3:
        case SDLK_KP_3:
            return Key::Digit3;
        case SDLK_TAB:
            return (key.mod & KMOD_SHIFT) ? Key::ShiftTab : Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_b:
            return Key::B;
        case SDLK_c:
            return Key::C;
        case SDLK_x:
            return Key::X;
        case SDLK_h:
            return Key::H;
        default:
            return Key::None;
    }
}

}  // namespace

void SdlEventSource::Poll(std::vector<PlatformEvent>& out) {
    // Events already in out came before this poll; a move is merged only with one added since.
    const std::size_t first = out.size();
    // Closing the window brings both a close and a quit event; they are one request.
    bool quitSent = false;
    using Type = PlatformEvent::Type;
    // Moves to x = 10, 12 and 15 in a row leave one event at 15, but a button press between two
    // moves keeps both, so a drag still starts where the button went down.
    auto emit = [&](Type type, Vec2 position = {}) {
        if (type == Type::PointerMove && out.size() > first &&
            out.back().type == Type::PointerMove) {
            out.back().position = position;
            return;
        }
        out.push_back({type, position});
    };
    auto pointer = [&](int x, int y) {
        return renderer_.PointsToCanvas({static_cast<float>(x), static_cast<float>(y)});
    };
    // Several SDL events can tell of one change, such as minimised and then hidden; paused_ lets
    // only the first through. It starts false, so the window's first showing sends no AppResume.
    auto pause = [&](bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        emit(paused ? Type::AppPause : Type::AppResume);
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (pads_.Translate(e, out)) continue;
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                emit(e.type == SDL_MOUSEBUTTONDOWN ? Type::PointerDown : Type::PointerUp,
                     pointer(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                emit(Type::PointerMove, pointer(e.motion.x, e.motion.y));
                break;
            case SDL_KEYUP:
                // Taken on release, a held key gives one event instead of a run of repeats.
                if (e.key.keysym.sym == SDLK_ESCAPE)
                    out.push_back({Type::KeyPress, {}, Key::Escape});
                if (e.key.keysym.sym == SDLK_AC_BACK) emit(Type::BackKey);
                break;
            case SDL_KEYDOWN:
                // A held F11 would switch back and forth, so only its first press counts; repeats
                // go on to GameKey, which gives None.
                if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
                    renderer_.ToggleFullscreen();
                    emit(Type::ToggleFullscreen);
                } else if (const Key key = GameKey(e.key.keysym); key != Key::None) {
                    out.push_back({Type::KeyPress, {}, key});
                }
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        emit(Type::FocusLost);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        pause(true);
                        break;
                    // Focus only comes to a window on screen, so it resumes too, should the
                    // window manager not report the restore itself.
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        pause(false);
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        renderer_.Invalidate();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Later pointer events of this poll already use the new size.
                        renderer_.RefreshLayout();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        if (!quitSent) emit(Type::Quit);
                        quitSent = true;
                        break;
                    default:
                        break;
                }
                break;
            // Shares paused_ with the window events, so going to the background after being hidden
            // sends no second AppPause.
            case SDL_APP_WILLENTERBACKGROUND:
                pause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                pause(false);
                break;
            case SDL_QUIT:
                if (!quitSent) emit(Type::Quit);
                quitSent = true;
                break;
            default:
                break;
        }
    }
}

}  // namespace platform
