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
    GameObject* cover = GameObject::Create("cover");
    cover->localPosition = {0, -600, 0};
    cover->size = {300, 300};
    cover->AddComponent<Image>();
    runtime.Frame();

    std::vector<std::string> order;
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
    runtime.Frame();
    EXPECT_EQ(Focus(), "-");
    Press(Key::Enter);
    EXPECT_EQ(pressed.size(), 2u);
    FocusRing::Clear();
    Press(Key::ShiftTab);
    EXPECT_EQ(Focus(), "left");
}

}  // namespace
}  // namespace platform
