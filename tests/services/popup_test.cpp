/*
 * Drives the confirm popup and the popup stack as a player would, finding scene objects by name,
 * calling button handlers and reading labels. ConfirmPopup::Init shows the popup and puts it on
 * the stack; the Show calls then set its texts, buttons and callbacks. Closing the current popup
 * takes it off the stack and brings back the one below. The stack is static, so it has to be
 * emptied between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "services/ConfirmPopup.h"

namespace plinkora {
namespace {

using platform::GameObject;
using Lines = std::vector<std::string>;

class PopupTest : public ::testing::Test {
protected:
    void SetUp() override { BasePopup::StackPopup.clear(); }
    // Relies on Find passing over inactive objects: false means hidden or absent.
    static bool Active(const char* name) { return GameObject::Find(name) != nullptr; }
    // Find's result is used unchecked, so the object must be visible when this is called; the same
    // holds for Click.
    static std::string TextOf(const char* name) {
        return GameObject::Find(name)->GetComponent<platform::Text>()->text;
    }
    static void Click(const char* name) {
        GameObject::Find(name)->GetComponent<platform::Button>()->onClick();
    }

    platform::Runtime runtime_;
    Lines calls_;
};

// An empty label falls back to "Yes", and a null callback still leaves a button that closes the
// popup.
TEST_F(PopupTest, ConfirmOnlyWithTheDefaultLabel) {
    ConfirmPopup::Init()->ShowPopup("Notice", "Video not available now.", nullptr, nullptr, "", "",
                                    nullptr, false, false);
    runtime_.Frame();
    EXPECT_TRUE(Active("ConfirmPopup"));
    EXPECT_TRUE(Active("buttonYes"));
    EXPECT_FALSE(Active("buttonNo"));
    EXPECT_FALSE(Active("buttonClose"));
    EXPECT_EQ(TextOf("textTitle"), "Notice");
    EXPECT_EQ(TextOf("textMessage"), "Video not available now.");
    EXPECT_EQ(TextOf("textYes"), "Yes");
    Click("buttonYes");
    EXPECT_FALSE(Active("ConfirmPopup"));
    EXPECT_EQ(BasePopup::CurrentPopup(), nullptr);
}

TEST_F(PopupTest, CloseCallbackRunsBeforeTheButtonsOwn) {
    ConfirmPopup* popup = ConfirmPopup::Init();
    popup->ShowPopupYesNoWithClose(
        "t", "m", [&] { calls_.push_back("yes"); }, [&] { calls_.push_back("no"); }, "OK", "Later",
        [&] { calls_.push_back("close"); });
    EXPECT_EQ(TextOf("textYes"), "OK");
    EXPECT_EQ(TextOf("textNo"), "Later");
    EXPECT_TRUE(Active("buttonClose"));
    Click("buttonYes");
    EXPECT_EQ(calls_, (Lines{"close", "yes"}));

    // The same popup is shown again with no close callback. The one given earlier must be dropped,
    // or the click below would add a second "close" to calls_.
    ConfirmPopup::Init()->ShowPopupConfirmWithClose(
        "t", "m", nullptr, [&] { calls_.push_back("no"); }, "", "", nullptr);
    EXPECT_FALSE(Active("buttonNo"));
    Click("buttonClose");
    EXPECT_EQ(calls_, (Lines{"close", "yes"}));
    EXPECT_FALSE(Active("ConfirmPopup"));
}

TEST_F(PopupTest, StackRules) {
    ConfirmPopup* popup = ConfirmPopup::Init();
    EXPECT_EQ(BasePopup::StackPopup.size(), 1u);
    EXPECT_EQ(ConfirmPopup::Init(), popup) << "already visible: not pushed again";
    EXPECT_EQ(BasePopup::StackPopup.size(), 1u);
    BasePopup::CloseCurrentPopup();
    EXPECT_TRUE(BasePopup::StackPopup.empty());
    ConfirmPopup::Init();
    EXPECT_EQ(BasePopup::StackPopup.size(), 1u) << "shown, closed and shown again: one entry";

    // A second popup hides the first, which stays on the stack and comes back on close.
    GameObject* other = GameObject::Create("OtherPopup");
    other->SetActive(false);
    // Added while its object is inactive, so the popup first appears through Show.
    auto* second = other->AddComponent<BasePopup>();
    second->Show();
    EXPECT_EQ(BasePopup::CurrentPopup(), second);
    EXPECT_FALSE(Active("ConfirmPopup"));
    EXPECT_EQ(BasePopup::StackPopup.size(), 2u);
    BasePopup::CloseCurrentPopup();
    EXPECT_EQ(BasePopup::CurrentPopup(), popup);
    EXPECT_TRUE(Active("ConfirmPopup"));
    EXPECT_FALSE(Active("OtherPopup"));

    // A destroyed popup below is skipped.
    second->Show();
    // Destroying takes effect by the end of the next frame, hence the Frame call before the popup
    // above is closed.
    platform::Object::Destroy(&popup->gameObject());
    runtime_.Frame();
    BasePopup::CloseCurrentPopup();
    EXPECT_TRUE(BasePopup::StackPopup.empty());
    EXPECT_FALSE(Active("OtherPopup"));
    // Closing with nothing on the stack must do no harm.
    BasePopup::CloseCurrentPopup();
    EXPECT_EQ(BasePopup::CurrentPopup(), nullptr);
}

TEST_F(PopupTest, ANewSceneGetsANewPopup) {
    ConfirmPopup::Init();
    platform::SceneManager::Register("Next", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Next");
    // The scene change happens in this frame and takes the old popup with it; _instance must then
    // test false, or Init would hand back a dead object.
    runtime_.Frame();
    EXPECT_FALSE(ConfirmPopup::_instance);
    EXPECT_NE(ConfirmPopup::Init(), nullptr);
    EXPECT_TRUE(Active("ConfirmPopup"));
}

}  // namespace
}  // namespace plinkora
