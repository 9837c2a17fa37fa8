// Game controllers through SDL's own virtual joysticks: plugged in while the event source
// runs, their buttons, stick and triggers pressed as a player presses them, and unplugged.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/sdl/SdlEventSource.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/FocusRing.h"
#include "platform/widgets/Image.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace platform {
namespace {

using Type = PlatformEvent::Type;

// A controller SDL makes up: a game controller with every button and axis it knows, mapped
// by SDL itself as a standard pad.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Plinkora test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
        // The triggers at rest, as a real pad's are.
        if (joystick_) {
            Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
            Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
        }
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool plugged() const { return joystick_ != nullptr; }
    SDL_JoystickID id() const { return joystick_ ? SDL_JoystickInstanceID(joystick_) : -1; }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    }
    // A trigger pulled to value (0 to 32767): SDL's mapping spreads the joystick's whole
    // axis over that range.
    void Trigger(SDL_GameControllerAxis axis, int value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(2 * value - 32767));
    }
    void Unplug() {
        if (!joystick_) return;
        // The device's index may have moved since another pad went; its instance id has not.
        const SDL_JoystickID mine = id();
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == mine) SDL_JoystickDetachVirtual(i);
        }
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

class SdlGamepadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseHeadlessSdl();
        // The dummy driver's window never has the keyboard focus, without which SDL keeps a
        // pad's buttons from the game (as a player would want while in another window).
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        renderer_ = SdlRenderer::Open({.window = {270, 480}, .vsync = false});
        ASSERT_NE(renderer_, nullptr);
        source_ = std::make_unique<SdlEventSource>(*renderer_);
        std::vector<PlatformEvent> startup;
        source_->Poll(startup);
    }

    std::vector<PlatformEvent> Poll() {
        std::vector<PlatformEvent> out;
        source_->Poll(out);
        return out;
    }

    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlEventSource> source_;
};

// Only what a pad says, leaving out the stick's and the buttons' return to rest that SDL
// reports as a pad goes.
std::vector<PlatformEvent> Only(const std::vector<PlatformEvent>& events, Type type) {
    std::vector<PlatformEvent> out;
    for (const PlatformEvent& e : events)
        if (e.type == type) out.push_back(e);
    return out;
}

TEST_F(SdlGamepadsTest, APadPluggedInMidRunIsHeardButtonForButtonUntilItGoes) {
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    const std::vector<PlatformEvent> added = Poll();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].type, Type::PadAdded);
    EXPECT_EQ(added[0].pad, pad.id());

    struct Case {
        SDL_GameControllerButton sdl;
        PadButton button;  // None: a button the game leaves alone
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, PadButton::A},
        {SDL_CONTROLLER_BUTTON_B, PadButton::B},
        {SDL_CONTROLLER_BUTTON_X, PadButton::X},
        {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
        {SDL_CONTROLLER_BUTTON_START, PadButton::None},
        {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.sdl));
        pad.Button(c.sdl, true);
        const std::vector<PlatformEvent> down = Poll();
        pad.Button(c.sdl, false);
        const std::vector<PlatformEvent> up = Poll();
        if (c.button == PadButton::None) {
            EXPECT_TRUE(down.empty());
            EXPECT_TRUE(up.empty());
            continue;
        }
        ASSERT_EQ(down.size(), 1u);
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(down[0].type, Type::PadDown);
        EXPECT_EQ(up[0].type, Type::PadUp);
        EXPECT_EQ(down[0].button, c.button);
        EXPECT_EQ(up[0].button, c.button);
        EXPECT_EQ(down[0].pad, pad.id());
    }

    // The left stick on a scale of −1 to 1; the right stick is not the game's.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    const std::vector<PlatformEvent> stick = Poll();
    ASSERT_EQ(stick.size(), 2u);
    EXPECT_EQ(stick[0].type, Type::PadStick);
    EXPECT_EQ(stick[0].axis, PadAxis::LeftX);
    EXPECT_FLOAT_EQ(stick[0].value, 1.0f);
    EXPECT_EQ(stick[1].axis, PadAxis::LeftY);
    EXPECT_FLOAT_EQ(stick[1].value, -1.0f);

    // A trigger is a button: pressed past half way, let go under a quarter, nothing between.
    struct Pull {
        Sint16 value;
        std::vector<Type> events;
    };
    const Pull pulls[] = {
        {10000, {}}, {20000, {Type::PadDown}}, {30000, {}}, {12000, {}}, {5000, {Type::PadUp}},
        {12000, {}}, {32767, {Type::PadDown}},
    };
    for (const SDL_GameControllerAxis axis :
         {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
        for (const Pull& pull : pulls) {
            SCOPED_TRACE(std::to_string(axis) + " at " + std::to_string(pull.value));
            pad.Trigger(axis, pull.value);
            const std::vector<PlatformEvent> got = Poll();
            ASSERT_EQ(got.size(), pull.events.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].type, pull.events[i]);
                EXPECT_EQ(got[i].button, axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                             ? PadButton::LeftTrigger
                                             : PadButton::RightTrigger);
            }
        }
    }

    // A second pad is told apart; unplugged, each says so once, and nothing more comes.
    VirtualPad second;
    ASSERT_TRUE(second.plugged()) << SDL_GetError();
    const std::vector<PlatformEvent> another = Only(Poll(), Type::PadAdded);
    ASSERT_EQ(another.size(), 1u);
    EXPECT_NE(another[0].pad, pad.id());
    pad.Unplug();
    const std::vector<PlatformEvent> removed = Only(Poll(), Type::PadRemoved);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].pad, added[0].pad);
    second.Button(SDL_CONTROLLER_BUTTON_A, true);
    const std::vector<PlatformEvent> still = Poll();
    ASSERT_EQ(still.size(), 1u);
    EXPECT_EQ(still[0].pad, another[0].pad);
    second.Unplug();
    EXPECT_EQ(Only(Poll(), Type::PadRemoved).size(), 1u);
    EXPECT_TRUE(Poll().empty());
}

// The whole way, as a player meets it: the game runs, a pad is plugged in, the d-pad moves the
// focus ring, A presses the ringed button, the stick held repeats, and the pad pulled out with
// the stick still pushed leaves nothing moving.
TEST_F(SdlGamepadsTest, AGameRunningWhenAPadComesAndGoesIsPlayedByIt) {
    SimulatedClock clock;
    Runtime runtime(source_.get(), nullptr, nullptr, clock);
    GameObject::Create("ring")->AddComponent<FocusRing>();
    std::vector<std::string> pressed;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "b" + std::to_string(i);
        GameObject* o = GameObject::Create(name);
        o->localPosition = {-500.0f + 200.0f * i, 0, 0};
        o->size = {100, 60};
        o->AddComponent<Image>();
        o->AddComponent<Button>()->onClick = [&pressed, name] { pressed.push_back(name); };
    }
    auto focus = [] {
        const GameObject* f = FocusRing::Focused();
        return f ? f->name : std::string("-");
    };
    for (int i = 0; i < 10; ++i)
        runtime.Frame();
    EXPECT_EQ(Input::padsConnected(), 0);

    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    runtime.Frame();
    EXPECT_EQ(Input::padsConnected(), 1);
    auto tap = [&](SDL_GameControllerButton button) {
        pad.Button(button, true);
        runtime.Frame();
        pad.Button(button, false);
        runtime.Frame();
    };
    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focus(), "b0");
    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focus(), "b1");
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(pressed, (std::vector<std::string>{"b1"}));

    // The stick held past the delay moves on by itself.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    runtime.Frame();
    EXPECT_EQ(focus(), "b2");
    for (int i = 0; i < 24; ++i)
        runtime.Frame();
    EXPECT_EQ(focus(), "b3");
    pad.Unplug();
    for (int i = 0; i < 60; ++i)
        runtime.Frame();
    EXPECT_EQ(focus(), "b3");
    EXPECT_EQ(Input::padsConnected(), 0);
}

}  // namespace
}  // namespace platform
