#pragma once

#include "platform/scene/Cloneable.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Sprite.h"

namespace platform {

// A sprite tinted by colour (alpha included); an invalid sprite draws a plain rectangle.
// fillAmount < 1 shows only that fraction from the left (the loading bar).
class Image : public Cloneable<Image, Graphic> {
public:
    Sprite sprite;
    float fillAmount = 1.0f;

    Image() = default;
    explicit Image(Sprite s, Color c = Color::White()) : sprite(s) { color = c; }

    bool Describe(DrawItem& item) const override;
};

}  // namespace platform
