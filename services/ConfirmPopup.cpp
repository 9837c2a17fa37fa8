/*
 * Builds the confirm dialog in code and fills it in for each question. Init comes first: it
 * creates the popup if there is none, activates it and returns it. The caller then sets words,
 * callbacks and buttons through ShowPopup or one of the methods that forward to it. The same popup
 * serves one question after another, so ShowPopup overwrites what the last one left. Stacking,
 * hiding and the handling of clicks belong to BasePopup.
 */
#include "services/ConfirmPopup.h"

#include <utility>

#include "platform/i18n/Translations.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/FillWindow.h"
#include "platform/widgets/BackKeyButton.h"
#include "platform/widgets/Image.h"

namespace plinkora {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

constexpr Color kShade = Color::Rgba8(0, 0, 0, 150);
constexpr Color kPanel = Color::Rgba8(255, 248, 235);
constexpr Color kInk = Color::Rgba8(70, 55, 45);
constexpr Color kYes = Color::Rgba8(90, 170, 90);
constexpr Color kNo = Color::Rgba8(200, 110, 90);
constexpr Color kClose = Color::Rgba8(150, 140, 130);
// Half the distance between the two buttons' centres: at 340 wide, each ends 190 - 170 = 20 from
// the middle, which leaves a gap of 40.
constexpr float kButtonOffset = 190.0f;

GameObject* Part(const char* name, GameObject* parent, Vec3 at, Vec2 size) {
    GameObject* object = GameObject::Create(name, parent);
    object->localPosition = at;
    object->size = size;
    return object;
}

platform::Text* Words(const char* name, GameObject* parent, Vec3 at, Vec2 size, float fontSize,
                      bool bold, Color color, std::string initial = {}) {
    auto* text =
        Part(name, parent, at, size)->AddComponent<platform::Text>(std::move(initial), fontSize);
    text->bold = bold;
    text->color = color;
    return text;
}

// Returns the button and hands its text back through label, which must not be null.
platform::Button* Press(const char* name, const char* labelName, GameObject* parent, Vec3 at,
                        Vec2 size, Color face, platform::Text** label, std::string text = {}) {
    GameObject* object = Part(name, parent, at, size);
    object->AddComponent<platform::Image>(platform::Sprite{}, face);
    auto* button = object->AddComponent<platform::Button>();
    *label = Words(labelName, object, {}, size, 48, true, Color::White(), std::move(text));
    return button;
}

}  // namespace

ConfirmPopup* ConfirmPopup::Instantiate() {
    GameObject* root = GameObject::Create("ConfirmPopup");
    // Inactive while it is being built: the buttons are wired at the first activation
    // (BasePopup::Awake), which must find the fields below already set.
    root->SetActive(false);
    root->size = platform::Canvas::Size();
    root->AddComponent<platform::Image>(platform::Sprite{}, kShade);
    root->AddComponent<platform::FillWindow>();
    GameObject* panel = Part("mainPanel", root, {0, 60, 0}, {980, 680});
    panel->AddComponent<platform::Image>(platform::Sprite{}, kPanel);
    auto* popup = root->AddComponent<ConfirmPopup>();
    popup->mainPanel = panel;
    popup->textTitle = Words("textTitle", panel, {0, 240, 0}, {760, 90}, 64, true, kInk);
    popup->textMessage = Words("textMessage", panel, {0, 40, 0}, {920, 240}, 30, false, kInk);
    // A message takes as many lines as it needs inside its box.
    popup->textMessage->wrap = true;
    // Reused by each Press call, so it has to be stored before the next one overwrites it; after
    // the last call it holds the X.
    platform::Text* label = nullptr;
    popup->buttonYes =
        Press("buttonYes", "textYes", panel, {-190, -220, 0}, {340, 130}, kYes, &label);
    popup->textYes = label;
    popup->buttonNo =
        Press("buttonNo", "textNo", panel, {kButtonOffset, -220, 0}, {340, 130}, kNo, &label);
    popup->textNo = label;
    popup->buttonClose =
        Press("buttonClose", "textClose", panel, {430, 280, 0}, {90, 90}, kClose, &label, "X");
    // A mark, not a word.
    label->translate = false;
    // Escape closes the popup where it has a close or a second button.
    popup->buttonClose->gameObject().AddComponent<platform::BackKeyButton>();
    popup->buttonNo->gameObject().AddComponent<platform::BackKeyButton>();
    return popup;
}

ConfirmPopup* ConfirmPopup::Init() {
    // The handle is empty before the first call and once the popup is gone; either way a new one
    // is built.
    if (!_instance) _instance = Instantiate();
    // Activation runs OnEnable, which puts the popup on the stack; ShowPopup itself does not bring
    // it up.
    _instance->gameObject().SetActive(true);
    return _instance.get();
}

void ConfirmPopup::ShowPopup(const std::string& title, const std::string& message,
                             Callback callBackYes, Callback callBackNo,
                             const std::string& stringYes, const std::string& stringNo,
                             Callback callBackClose, bool isShowClose, bool isShowNo) {
    // The position is set on every call, because an earlier question without a second button may
    // have left this one at 0.
    if (buttonYes) {
        buttonYes->gameObject().SetActive(true);
        // Alone, the confirm button sits in the middle.
        buttonYes->gameObject().localPosition.x = isShowNo ? -kButtonOffset : 0.0f;
    }
    if (buttonNo) buttonNo->gameObject().SetActive(isShowNo);
    if (buttonClose) buttonClose->gameObject().SetActive(isShowClose);
    // The this-> is needed, as the parameters hide the fields of the same names. An empty callback
    // also replaces the one left from the question before.
    this->callBackYes = std::move(callBackYes);
    this->callBackNo = std::move(callBackNo);
    this->callBackClose = std::move(callBackClose);
    if (textTitle) textTitle->text = title;
    if (textMessage) textMessage->text = message;
    // An empty string asks for the standard word and does not leave the button blank.
    if (textYes) textYes->text = stringYes.empty() ? platform::N_("Yes") : stringYes;
    if (textNo) textNo->text = stringNo.empty() ? platform::N_("No") : stringNo;
}

void ConfirmPopup::ShowPopupYesNoWithClose(const std::string& title, const std::string& message,
                                           Callback callBackYes, Callback callBackNo,
                                           const std::string& stringYes,
                                           const std::string& stringNo, Callback callBackClose) {
    ShowPopup(title, message, std::move(callBackYes), std::move(callBackNo), stringYes, stringNo,
              std::move(callBackClose), true, true);
}

void ConfirmPopup::ShowPopupConfirmWithClose(const std::string& title, const std::string& message,
                                             Callback callBackYes, Callback callBackNo,
                                             const std::string& stringYes,
                                             const std::string& stringNo, Callback callBackClose) {
    // callBackNo and stringNo are stored all the same, but the button they belong to is hidden.
    ShowPopup(title, message, std::move(callBackYes), std::move(callBackNo), stringYes, stringNo,
              std::move(callBackClose), true, false);
}

void ConfirmPopup::ShowConfirmBox(const std::string& title, const std::string& message,
                                  Callback callBackYes, Callback callBackNo,
                                  const std::string& stringYes, const std::string& stringNo,
                                  Callback callBackClose) {
    // With the close and second buttons both hidden, the confirm button is the one control left in
    // the popup.
    ShowPopup(title, message, std::move(callBackYes), std::move(callBackNo), stringYes, stringNo,
              std::move(callBackClose), false, false);
}

}  // namespace plinkora
