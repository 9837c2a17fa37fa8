/*
 * Turns the image into a sprite item with its fill held to 0..1; at zero Describe returns false.
 */
#include "platform/widgets/Image.h"

#include <algorithm>

namespace platform {

bool Image::Describe(DrawItem& item) const {
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return false;
    item.kind = DrawItem::Kind::Sprite;
    item.sprite = sprite;
    item.fill = fill;
    return true;
}

}  // namespace platform
