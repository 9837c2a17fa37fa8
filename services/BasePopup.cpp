/*
 * Keeps open popups on a stack with the visible one on top. Enabling a popup hides the current one
 * and pushes itself; closing pops the top and shows the next one below that still exists.
 */
#include "services/BasePopup.h"

namespace plinkora {

BasePopup* BasePopup::CurrentPopup() {
    return StackPopup.empty() ? nullptr : StackPopup.back().get();
}

void BasePopup::CloseCurrentPopup() {
    if (StackPopup.empty()) return;
    // Popped before Hide, so a callBackClose that asks for the current popup no longer finds this
    // one.
    platform::Handle<BasePopup> top = StackPopup.back();
    StackPopup.pop_back();
    if (BasePopup* closing = top.get()) closing->Hide();
    while (!StackPopup.empty()) {
        platform::Handle<BasePopup> next = StackPopup.back();
        // OnEnable pushes a popup again, so its old entry is removed before Show to avoid a
        // duplicate. Handles that yield null are dropped on the way.
        StackPopup.pop_back();
        if (BasePopup* below = next.get()) {
            below->Show();
            return;
        }
    }
}

void BasePopup::Show() {
    gameObject().SetActive(true);
}

// Also runs when another popup covers this one, so callBackClose does not always mean that the
// popup has left the stack.
void BasePopup::Hide() {
    if (callBackClose) callBackClose();
    gameObject().SetActive(false);
    if (buttonYes) buttonYes->gameObject().SetActive(false);
    if (buttonNo) buttonNo->gameObject().SetActive(false);
}

void BasePopup::OnClickYes() {
    // Closing comes first, so a popup opened by the callback is not the one that gets closed.
    CloseCurrentPopup();
    if (callBackYes) callBackYes();
}

void BasePopup::OnClickNo() {
    CloseCurrentPopup();
    if (callBackNo) callBackNo();
}

void BasePopup::OnClickClose() {
    CloseCurrentPopup();
}

void BasePopup::Awake() {
    // The handlers capture a handle and test it on each click, since a raw this could outlive the
    // popup.
    platform::Handle<BasePopup> self = handle<BasePopup>();
    if (buttonClose)
        buttonClose->onClick = [self] {
            if (self) self->OnClickClose();
        };
    if (buttonYes)
        buttonYes->onClick = [self] {
            if (self) self->OnClickYes();
        };
    if (buttonNo)
        buttonNo->onClick = [self] {
            if (self) self->OnClickNo();
        };
}

void BasePopup::OnEnable() {
    BasePopup* current = CurrentPopup();
    if (current && current != this) current->Hide();
    StackPopup.emplace_back(this);
    if (mainPanel) mainPanel->SetLocalScale(1.0f);
}

}  // namespace plinkora
