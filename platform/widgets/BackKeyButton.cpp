/*
 * Turns Escape into a press of the Button on the same object, using FocusRing's hit test and its
 * press sequence.
 */
#include "platform/widgets/BackKeyButton.h"

#include "platform/scene/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/FocusRing.h"

namespace platform {

bool BackKeyButton::OnKey(Key key) {
    if (key != Key::Escape) return false;
    const Button* button = gameObject().GetComponent<Button>();
    // An empty open sets no condition.
    if (!button || !button->interactable || (open && !open())) return false;
    if (!FocusRing::TapReaches(gameObject())) return false;
    FocusRing::Press(gameObject());
    return true;
}

}  // namespace platform
