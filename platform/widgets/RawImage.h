#pragma once

#include "platform/scene/Cloneable.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Sprite.h"

namespace platform {

// A whole picture drawn over the rect (a downloaded or generated texture).
class RawImage : public Cloneable<RawImage, Graphic> {
public:
    Sprite texture;

    RawImage() = default;
    explicit RawImage(Sprite t) : texture(t) {}

    bool Describe(DrawItem& item) const override;
};

}  // namespace platform
