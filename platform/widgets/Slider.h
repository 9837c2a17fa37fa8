#pragma once

#include <functional>

#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Image.h"

namespace platform {

// A value in 0..1 shown by a fill image (its fillAmount follows the value). When
// interactable, pressing or dragging across the slider's rect sets the value from the
// pointer's x.
class Slider : public Cloneable<Slider> {
public:
    Handle<Image> fillImage;
    std::function<void(float)> onValueChanged;
    bool interactable = false;

    float value() const { return value_; }
    // Clamped to 0..1; onValueChanged runs when the value changes.
    void SetValue(float value);

    bool HandlesPointerEvents() const override { return interactable; }
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void RemapReferences(const CloneMap& map) override;

private:
    void SetFromPointer(Vec2 point);
    float value_ = 0.0f;
};

}  // namespace platform
