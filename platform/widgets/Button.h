#pragma once

#include <functional>

#include "platform/scene/Cloneable.h"

namespace platform {

// A control on its object: the object's Image (or any hit-testing Graphic below it) takes
// the pointer, and the dispatch of Input calls these. A non-interactable button still takes
// the pointer (nothing below it is reached) but calls nothing. Copies keep the callbacks
// as they are.
class Button : public Cloneable<Button> {
public:
    std::function<void()> onClick;
    std::function<void()> onPointerDown;
    std::function<void()> onPointerUp;
    bool interactable = true;

    bool HandlesPointerEvents() const override { return true; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace platform
