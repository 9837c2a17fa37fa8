/*
 * Pushes hand-built SDL events onto SDL's own queue, has the event source drain them with Poll,
 * and compares the PlatformEvents that come out. The fixture opens a headless renderer first,
 * because the source is built from it and pointer positions go through its canvas mapping, then
 * polls once so that start-up events do not reach a test. The table test runs its cases in order
 * against one source, so pause and quit state carries from case to case. Other tests check the
 * effect on the renderer itself, such as a forced redraw or fullscreen, and that Poll appends to
 * its output.
 */
#include "platform/sdl/SdlEventSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/SdlRenderer.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace platform {
namespace {

using Type = PlatformEvent::Type;

// x and y are window pixels with y pointing down; the expected values in the tests are canvas
// units with y pointing up.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// A nonzero repeat marks the auto-repeat of a held key, which counts for the arrows but not for
// F11; mod is what tells Shift+Tab from Tab.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// The table loop compares key and position on each event, so a row that leaves key out also
// asserts that no key was reported.
struct Expected {
    Type type;
    Vec2 position;
    Key key = Key::None;
};

struct Case {
    std::string name;
    std::vector<SDL_Event> pushed;
    std::vector<Expected> expected;
};

class SdlEventSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseHeadlessSdl();
        // 270 x 480 shows the canvas at scale 0.25: pixel (135, 240) is canvas (0, 0).
        renderer_ = SdlRenderer::Open({.window = {270, 480}, .vsync = false});
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // renderer or source.
        ASSERT_NE(renderer_, nullptr);
        source_ = std::make_unique<SdlEventSource>(*renderer_);
        std::vector<PlatformEvent> startup;
        source_->Poll(startup);  // whatever the window said when it opened
    }

    std::vector<PlatformEvent> Run(const std::vector<SDL_Event>& pushed) {
        // Taken by value because SDL_PushEvent wants a non-const pointer. SDL copies the event
        // into its queue, so the loop variable may go; 1 means queued, 0 filtered out.
        for (SDL_Event e : pushed)
            EXPECT_EQ(SDL_PushEvent(&e), 1);
        std::vector<PlatformEvent> out;
        source_->Poll(out);
        return out;
    }

    std::unique_ptr<SdlRenderer> renderer_;
    // Declared after renderer_ so that it is destroyed first, while the renderer it was built from
    // still exists.
    std::unique_ptr<SdlEventSource> source_;
};

// The order of the rows matters. Each pause case ends resumed, so the next starts from a running
// app, and the last two rows belong together: a close and a quit within one Poll give one Quit,
// while a quit in the following Poll is reported afresh.
TEST_F(SdlEventSourceTest, TranslatesWindowEventsIntoAppEvents) {
    // At scale 0.25 a pixel maps to ((x - 135) / 0.25, (240 - y) / 0.25): (0, 0) gives (-540, 960)
    // and (145, 230) gives (40, 40).
    const std::vector<Case> cases = {
        {"left button down and up in canvas units",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 135, 240),
          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0)},
         {{Type::PointerDown, {0, 0}}, {Type::PointerUp, {-540, 960}}}},
        {"other buttons are not the pointer",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10),
          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 10, 10)},
         {}},
        {"moves in a row merge into the last",
         {Motion(0, 0), Motion(20, 20), Motion(270, 480)},
         {{Type::PointerMove, {540, -960}}}},
        {"moves around a press stay apart",
         {Motion(0, 0), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 135, 240), Motion(145, 230)},
         {{Type::PointerMove, {-540, 960}},
          {Type::PointerDown, {0, 0}},
          {Type::PointerMove, {40, 40}}}},
        {"the back key's release is the back key; Escape's is its key, for the game to use",
         {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), KeyEvent(SDL_KEYUP, SDLK_ESCAPE),
          KeyEvent(SDL_KEYUP, SDLK_AC_BACK), KeyEvent(SDL_KEYUP, SDLK_SPACE)},
         {{Type::KeyPress, {}, Key::Escape}, {Type::BackKey, {}}}},
        {"the game's keys when pressed and repeated, Shift+Tab apart, others not at all",
         {KeyEvent(SDL_KEYDOWN, SDLK_2), KeyEvent(SDL_KEYDOWN, SDLK_KP_3),
          KeyEvent(SDL_KEYDOWN, SDLK_LEFT, 1), KeyEvent(SDL_KEYDOWN, SDLK_TAB),
          KeyEvent(SDL_KEYDOWN, SDLK_TAB, 0, KMOD_LSHIFT), KeyEvent(SDL_KEYDOWN, SDLK_RETURN),
          KeyEvent(SDL_KEYDOWN, SDLK_q), KeyEvent(SDL_KEYDOWN, SDLK_h),
          KeyEvent(SDL_KEYUP, SDLK_b)},
         {{Type::KeyPress, {}, Key::Digit2},
          {Type::KeyPress, {}, Key::Digit3},
          {Type::KeyPress, {}, Key::Left},
          {Type::KeyPress, {}, Key::Tab},
          {Type::KeyPress, {}, Key::ShiftTab},
          {Type::KeyPress, {}, Key::Enter},
          {Type::KeyPress, {}, Key::H}}},
        {"F11 toggles fullscreen once per press",
         {KeyEvent(SDL_KEYDOWN, SDLK_F11), KeyEvent(SDL_KEYDOWN, SDLK_F11, 1),
          KeyEvent(SDL_KEYUP, SDLK_F11)},
         {{Type::ToggleFullscreen, {}}}},
        {"minimised pauses, restored resumes, each only on a change",
         {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED),
          Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_RESTORED),
          Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {{Type::FocusLost, {}}, {Type::AppPause, {}}, {Type::AppResume, {}}}},
        {"hidden pauses, shown resumes",
         {Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_SHOWN)},
         {{Type::AppPause, {}}, {Type::AppResume, {}}}},
        {"a focus gained on return resumes when no restore was reported",
         {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {{Type::AppPause, {}}, {Type::AppResume, {}}}},
        {"focus lost alone does not pause, each loss is told",
         {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED),
          Window(SDL_WINDOWEVENT_FOCUS_LOST)},
         {{Type::FocusLost, {}}, {Type::FocusLost, {}}}},
        {"focus gained while running is no resume", {Window(SDL_WINDOWEVENT_FOCUS_GAINED)}, {}},
        {"closing the window is one quit",
         {Window(SDL_WINDOWEVENT_CLOSE), Plain(SDL_QUIT)},
         {{Type::Quit, {}}}},
        {"a later close is asked again", {Plain(SDL_QUIT)}, {{Type::Quit, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = Run(c.pushed);
        // Fatal, because the loop below indexes both lists by the same i.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, c.expected[i].type) << "event " << i;
            EXPECT_EQ(got[i].key, c.expected[i].key) << "event " << i;
            EXPECT_NEAR(got[i].position.x, c.expected[i].position.x, 0.01f) << "event " << i;
            EXPECT_NEAR(got[i].position.y, c.expected[i].position.y, 0.01f) << "event " << i;
        }
    }
}

TEST_F(SdlEventSourceTest, AnExposedWindowIsDrawnAgainThoughNothingChanged) {
    DrawItem item;
    item.size = {100, 100};
    item.color = Color::White();
    renderer_->Render({item});
    // The second, identical list is one the renderer skips, so the count read next is that of a
    // settled screen.
    renderer_->Render({item});
    const int drawn = renderer_->presentedFrames();
    // The exposure yields no PlatformEvent; its only trace is that the same list, skipped a moment
    // ago, is presented once more.
    EXPECT_TRUE(Run({Window(SDL_WINDOWEVENT_EXPOSED)}).empty());
    renderer_->Render({item});
    EXPECT_EQ(renderer_->presentedFrames(), drawn + 1);
}

TEST_F(SdlEventSourceTest, F11SwitchesTheWindowItself) {
    EXPECT_FALSE(renderer_->IsFullscreen());
    // The returned events are ignored: the source switches the renderer's window itself besides
    // reporting the toggle. No key-up is needed between the two presses, since repeat 0 already
    // marks each as new.
    Run({KeyEvent(SDL_KEYDOWN, SDLK_F11)});
    EXPECT_TRUE(renderer_->IsFullscreen());
    Run({KeyEvent(SDL_KEYDOWN, SDLK_F11)});
    EXPECT_FALSE(renderer_->IsFullscreen());
}

TEST_F(SdlEventSourceTest, AppendsAfterWhatTheFrameAlreadyHolds) {
    // The event already held is a PointerMove, like the one pushed below, so this also shows that
    // merging of moves does not reach back past the start of the current Poll.
    std::vector<PlatformEvent> out{{Type::PointerMove, {1, 2}}};
    SDL_Event e = Motion(135, 240);
    SDL_PushEvent(&e);
    source_->Poll(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].position, (Vec2{1, 2}));
    EXPECT_EQ(out[1].position, (Vec2{0, 0}));
}

}  // namespace
}  // namespace platform
