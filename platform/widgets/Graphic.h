#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/Math.h"

namespace platform {

// A component that draws its object's rect: Image, RawImage, Text. raycastTarget makes the
// rect catch the pointer (and hide what lies below from it).
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    Graphic* AsGraphic() override { return this; }
    // Fills what this graphic draws, geometry aside; false when it draws nothing.
    virtual bool Describe(DrawItem& item) const = 0;
    // Adjusts an item once its world geometry is known, scale window pixels per canvas unit
    // (a text breaking its lines to fit its box).
    virtual void Fit(DrawItem& item, float scale) const {
        (void)item;
        (void)scale;
    }
};

}  // namespace platform
