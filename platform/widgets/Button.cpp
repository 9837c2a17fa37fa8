/*
 * Passes each pointer event to its callback while the button is interactable, testing the callback
 * first because calling an empty std::function throws.
 */
#include "platform/widgets/Button.h"

namespace platform {

void Button::OnPointerDown(const PointerEventData&) {
    if (interactable && onPointerDown) onPointerDown();
}

void Button::OnPointerUp(const PointerEventData&) {
    if (interactable && onPointerUp) onPointerUp();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable && onClick) onClick();
}

}  // namespace platform
