/*
 * Drains SDL's event queue on each Poll and appends the translated events to the caller's list in
 * the order they arrived. Pointer positions pass through the renderer, which is also told at once
 * about size changes, exposure and the fullscreen key, so the order of handling affects later
 * coordinates. Whether the app is paused is remembered from one poll to the next, while move
 * merging and the single quit last for one poll.
 */
#include "platform/media/SdlEventSource.h"

#include <SDL.h>

#include "platform/media/SdlRenderer.h"

namespace platform {

void SdlEventSource::Poll(std::vector<PlatformEvent>& out) {
    // Marks where this poll's events begin, so a move the caller already had in the list is not
    // overwritten.
    const std::size_t first = out.size();
    // Closing the window brings both a close and a quit event; they are one request.
    bool quitSent = false;
    using Type = PlatformEvent::Type;
    auto emit = [&](Type type, Vec2 position = {}) {
        // Only a move directly after another is folded into it: move, move, down, move comes out
        // as move, down, move, so a press keeps its place in the path.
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
    auto pause = [&](bool paused) {
        // Minimising and hiding may both be reported for one action; the second finds the state
        // unchanged and sends nothing.
        if (paused == paused_) return;
        paused_ = paused;
        emit(paused ? Type::AppPause : Type::AppResume);
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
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
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    emit(Type::BackKey);
                } else if (e.key.keysym.sym == SDLK_h || e.key.keysym.sym == SDLK_LEFT ||
                           e.key.keysym.sym == SDLK_RIGHT) {
                    // Pushed directly because emit fills in only a type and a position, and this
                    // event also carries a key.
                    PlatformEvent key{Type::Key, {}};
                    key.key = e.key.keysym.sym == SDLK_h      ? 'h'
                              : e.key.keysym.sym == SDLK_LEFT ? '<'
                                                              : '>';
                    out.push_back(key);
                }
                break;
            case SDL_KEYDOWN:
                // A held key repeats its down event; counting only the first keeps the window from
                // flipping back and forth.
                if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
                    renderer_.ToggleFullscreen();
                    emit(Type::ToggleFullscreen);
                }
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // This leaves paused_ alone, so regaining focus sends AppResume only if
                        // the app had also been minimised, hidden or put in the background.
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
