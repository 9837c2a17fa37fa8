#pragma once

#include "platform/Cloneable.h"
#include "platform/Graphic.h"
#include "platform/Sprite.h"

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
