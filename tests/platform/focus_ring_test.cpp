#include "platform/widgets/FocusRing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/ScriptedEventSource.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"

namespace platform {
namespace {

struct FocusRingFixture : ::testing::Test {
    ScriptedEventSource events;
    SimulatedClock clock;
    Runtime runtime{&events, nullptr, nullptr, clock};
    std::vector<std::string> pressed;

    Button* MakeButton(const char* name, float x, float y) {
        GameObject* o = GameObject::Create(name);
        o->localPosition = {x, y, 0};
        o->size = {100, 60};
        o->AddComponent<Image>();
        Button* b = o->AddComponent<Button>();
        b->onClick = [this, name] { pressed.emplace_back(name); };
        return b;
    }
    void Press(Key key) {
        events.Push({PlatformEvent::Type::KeyPress, {}, key});
        runtime.Frame();
    }
    void Pad(PadButton button) {
        events.Push(PlatformEvent::Pad(PlatformEvent::Type::PadDown, 0, button));
        events.Push(PlatformEvent::Pad(PlatformEvent::Type::PadUp, 0, button));
        runtime.Frame();
    }
    std::string Focus() const {
        const GameObject* f = FocusRing::Focused();
        return f ? f->name : "-";
    }
};

TEST_F(FocusRingFixture, TabGoesRoundTheReachableButtonsInReadingOrderAndEnterPressesOne) {
    GameObject::Create("ring")->AddComponent<FocusRing>();
    MakeButton("right", 200, 0);
    MakeButton("top", 0, 300);
    MakeButton("left", -200, 10);  // the same row as "right", within the tolerance
    MakeButton("off", 0, -300)->interactable = false;
    MakeButton("covered", 0, -600);
    // Created after "covered" and larger than it, so its image takes the pointer there, and a
    // button the pointer can't reach gets no focus either.
    GameObject* cover = GameObject::Create("cover");
    cover->localPosition = {0, -600, 0};
    cover->size = {300, 300};
    cover->AddComponent<Image>();
    runtime.Frame();

    std::vector<std::string> order;
    // Three buttons are reachable, so the fourth Tab shows the wrap back to "top".
    for (int i = 0; i < 4; ++i) {
        Press(Key::Tab);
        order.push_back(Focus());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"top", "left", "right", "top"}));
    Press(Key::ShiftTab);
    EXPECT_EQ(Focus(), "right");
    Press(Key::Enter);
    Press(Key::Space);
    EXPECT_EQ(pressed, (std::vector<std::string>{"right", "right"}));

    // A button that can no longer be pressed loses the ring; Enter then reaches nobody.
    GameObject::Find("right")->SetActive(false);
    // The ring notices the change while a frame runs, so the focus is read only after one.
    runtime.Frame();
    EXPECT_EQ(Focus(), "-");
    Press(Key::Enter);
    EXPECT_EQ(pressed.size(), 2u);
    FocusRing::Clear();
    // With no focus, Shift+Tab starts from the end. "right" is inactive by now, which leaves
    // "left" as the last in reading order.
    Press(Key::ShiftTab);
    EXPECT_EQ(Focus(), "left");
}

// Takes the arrows while it is on, as a held piece does.
struct ArrowTaker : Cloneable<ArrowTaker> {
    int taken = 0;
    bool HandlesKeys() const override { return true; }
    bool OnKey(Key key) override {
        if (key != Key::Left && key != Key::Right && key != Key::Up && key != Key::Down)
            return false;
        ++taken;
        return true;
    }
};

TEST_F(FocusRingFixture, ThePadSteersTheRingToTheNearestButtonThatWayWhenNobodyTakesTheArrows) {
    GameObject::Create("ring")->AddComponent<FocusRing>();
    //            top
    //  left      mid       right
    //            low               lowright
    MakeButton("top", 0, 300);
    MakeButton("left", -200, 0);
    MakeButton("mid", 0, 10);
    MakeButton("right", 200, 0);
    MakeButton("low", 0, -300);
    MakeButton("lowright", 300, -290);
    runtime.Frame();

    // No ring yet: A, or any way, puts it on the first button; A then presses it.
    Pad(PadButton::A);
    EXPECT_EQ(Focus(), "top");
    EXPECT_TRUE(pressed.empty());
    struct Move {
        PadButton way;
        const char* to;
    };
    const Move moves[] = {
        {PadButton::DpadUp, "top"},  // nothing above: it stays
        {PadButton::DpadDown, "mid"},
        {PadButton::DpadDown, "low"},
        {PadButton::DpadDown, "low"},
        {PadButton::DpadUp, "mid"},
        // Straight ahead beats nearer but far to the side.
        {PadButton::DpadRight, "right"},
        // Far more below than to the right: not the way right.
        {PadButton::DpadRight, "right"},
        {PadButton::DpadDown, "lowright"},
        {PadButton::DpadLeft, "low"},
        {PadButton::DpadLeft, "left"},
        {PadButton::DpadLeft, "left"},
        {PadButton::DpadRight, "mid"},
    };
    for (const Move& m : moves) {
        Pad(m.way);
        EXPECT_EQ(Focus(), m.to) << "after way " << static_cast<int>(m.way);
    }
    Pad(PadButton::A);
    EXPECT_EQ(pressed, (std::vector<std::string>{"mid"}));

    // While another takes the arrows (a held piece), the ring stays where it is.
    auto* taker = GameObject::Create("held")->AddComponent<ArrowTaker>();
    Pad(PadButton::DpadRight);
    EXPECT_EQ(Focus(), "mid");
    EXPECT_EQ(taker->taken, 1);
    taker->SetEnabled(false);
    Pad(PadButton::DpadRight);
    EXPECT_EQ(Focus(), "right");

    // With no button to go to, the arrow goes unused and the ring shows nowhere.
    FocusRing::Clear();
    for (const char* name : {"top", "left", "mid", "right", "low", "lowright"})
        GameObject::Find(name)->GetComponent<Button>()->interactable = false;
    Pad(PadButton::DpadDown);
    EXPECT_EQ(Focus(), "-");
}

TEST_F(FocusRingFixture, AStickHeldWhenTheWindowLosesTheFocusStopsSteering) {
    GameObject::Create("ring")->AddComponent<FocusRing>();
    for (int i = 0; i < 8; ++i)
        MakeButton(("b" + std::to_string(i)).c_str(), -700.0f + 200.0f * i, 0);
    runtime.Frame();
    Pad(PadButton::A);
    EXPECT_EQ(Focus(), "b0");
    events.Push(PlatformEvent::Stick(0, PadAxis::LeftX, 1.0f));
    runtime.Frame();
    EXPECT_EQ(Focus(), "b1");
    // Held past the delay, it goes on a button a repeat.
    const int repeatFrames =
        static_cast<int>((Gamepad::kRepeatDelay + Gamepad::kRepeatPeriod / 2) * 60.0);
    for (int i = 0; i < repeatFrames; ++i)
        runtime.Frame();
    EXPECT_EQ(Focus(), "b2");
    // The let-go is never seen once the focus has gone elsewhere: nothing moves on.
    events.Push({PlatformEvent::Type::FocusLost});
    for (int i = 0; i < 120; ++i)
        runtime.Frame();
    EXPECT_EQ(Focus(), "b2");
}

}  // namespace
}  // namespace platform
