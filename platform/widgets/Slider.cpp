/*
 * Keeps a value in 0..1 and mirrors it in the fill image; presses and drags become values that go
 * through SetValue.
 */
#include "platform/widgets/Slider.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace platform {

void Slider::SetValue(float value) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    // Written before the equality test, so an image assigned later still gets its fill when the
    // same value is set again.
    if (Image* fill = fillImage.get()) fill->fillAmount = clamped;
    if (clamped == value_) return;
    value_ = clamped;
    if (onValueChanged) onValueChanged(value_);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    SetFromPointer(data.position);
}

void Slider::RemapReferences(const CloneMap& map) {
    map.Remap(fillImage);
}

void Slider::SetFromPointer(Vec2 point) {
    if (!interactable) return;
    const float width = gameObject().size.x;
    if (width <= 0.0f) return;
    const Vec3 local = gameObject().InverseTransformPoint({point.x, point.y, 0});
    // Local x is zero at the centre: on a slider 200 wide, x = 50 gives 0.75.
    SetValue(local.x / width + 0.5f);
}

}  // namespace platform
